/*
 * Runs the file cache operations as coroutines. Each one copies the shared repository pointer into
 * its own frame before it first waits, so the use case may be destroyed while the task is still
 * running.
 */
#include "domain/cache/cache_usecases.h"

QCoro::Task<Result<QString>> GetFileCacheUsecase::operator()(GetFileCacheParams params) {
    auto repository = m_repository;
    // A repository that does not override getCachedFileFor ignores the interest and falls back to
    // getCachedFile.
    auto task = repository->getCachedFileFor(params.url, params.interest);
    co_return co_await std::move(task);
}

QCoro::Task<Result<void>> EvictFileCacheUsecase::operator()(EvictFileCacheParams params) {
    if (params.url.isEmpty())
        co_return Result<void>();
    auto repository = m_repository;
    co_return co_await repository->evictFile(params.url);
}

QCoro::Task<Result<qint64>> GetCacheSizeUsecase::operator()(GetCacheSizeParams) {
    auto repository = m_repository;
    co_return co_await repository->cacheSizeBytes();
}

QCoro::Task<Result<void>> ClearCacheUsecase::operator()(ClearCacheParams) {
    auto repository = m_repository;
    co_return co_await repository->clearCache();
}
