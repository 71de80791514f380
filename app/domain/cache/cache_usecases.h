/*
 * Offers the file cache as four callables: get a file, evict one, measure the cache and clear it.
 * They share ownership of one ICacheRepository and report failures through Result. The operators
 * are not virtual, so other behaviour is supplied through the repository.
 */
#pragma once

#include "domain/cache/cache_repository.h"

#include <memory>

struct GetFileCacheParams {
    QString url;
    // The asking view; empty: always wanted.
    CacheInterest interest = {};
};

class GetFileCacheUsecase {
public:
    explicit GetFileCacheUsecase(std::shared_ptr<ICacheRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<QString>> operator()(GetFileCacheParams params);

private:
    std::shared_ptr<ICacheRepository> m_repository;
};

struct EvictFileCacheParams {
    QString url;
};

class EvictFileCacheUsecase {
public:
    explicit EvictFileCacheUsecase(std::shared_ptr<ICacheRepository> repository)
        : m_repository(std::move(repository)) {}
    // An empty address succeeds without touching the cache.
    QCoro::Task<Result<void>> operator()(EvictFileCacheParams params);

private:
    std::shared_ptr<ICacheRepository> m_repository;
};

// Empty structs that give these two use cases the same one-parameter form as the others. The
// default argument on their operators lets a caller pass nothing at all.
struct GetCacheSizeParams {};
struct ClearCacheParams {};

class GetCacheSizeUsecase {
public:
    explicit GetCacheSizeUsecase(std::shared_ptr<ICacheRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<qint64>> operator()(GetCacheSizeParams = {});

private:
    std::shared_ptr<ICacheRepository> m_repository;
};

class ClearCacheUsecase {
public:
    explicit ClearCacheUsecase(std::shared_ptr<ICacheRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<void>> operator()(ClearCacheParams = {});

private:
    std::shared_ptr<ICacheRepository> m_repository;
};
