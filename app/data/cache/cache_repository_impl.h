/*
 * Puts the cache service behind the domain's cache interface, with Result values as answers.
 */
#pragma once

#include "core/cache/cache_manager_service.h"
#include "domain/cache/cache_repository.h"

#include <memory>

/* Keeps no state besides the service pointer, so calls may overlap without sharing anything in
   this class. */
class CacheRepositoryImpl : public ICacheRepository {
public:
    explicit CacheRepositoryImpl(std::shared_ptr<ICacheManagerService> service)
        : m_service(std::move(service)) {}

    QCoro::Task<Result<QString>> getCachedFile(QString url) override;
    QCoro::Task<Result<QString>> getCachedFileFor(QString url, CacheInterest interest) override;
    QCoro::Task<Result<void>> evictFile(QString url) override;
    QCoro::Task<Result<qint64>> cacheSizeBytes() override;
    QCoro::Task<Result<void>> clearCache() override;

private:
    std::shared_ptr<ICacheManagerService> m_service;
};
