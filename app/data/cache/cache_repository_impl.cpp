#include "data/cache/cache_repository_impl.h"

#include "core/error/make_request.h"

QCoro::Task<Result<QString>> CacheRepositoryImpl::getCachedFile(QString url) {
    auto service = m_service;
    co_return co_await makeRequest<QString>([service, url]() -> QCoro::Task<QString> {
        co_return co_await service->getSingleFile(url);
    });
}

QCoro::Task<Result<void>> CacheRepositoryImpl::evictFile(QString url) {
    auto service = m_service;
    co_return co_await makeRequest<void>([service, url]() -> QCoro::Task<void> { co_await service->removeFile(url); });
}

QCoro::Task<Result<qint64>> CacheRepositoryImpl::cacheSizeBytes() {
    auto service = m_service;
    co_return co_await makeRequest<qint64>([service]() -> QCoro::Task<qint64> {
        co_return co_await service->calculateCacheSize();
    });
}

QCoro::Task<Result<void>> CacheRepositoryImpl::clearCache() {
    auto service = m_service;
    co_return co_await makeRequest<void>([service]() -> QCoro::Task<void> { co_await service->clearCache(); });
}
