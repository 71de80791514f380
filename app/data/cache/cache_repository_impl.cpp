/*
 * Carries the domain's cache calls to the shared cache service and hands the outcome back as a
 * Result. The methods share one pattern: copy the service pointer, wrap the service call in a
 * coroutine lambda, and await it through makeRequest. Fetching a file adds one step, since a
 * dropped request has to be told apart from an ordinary error.
 */
#include "data/cache/cache_repository_impl.h"

#include "core/error/make_request.h"

// Each call is a named local: GCC 12 destroys a temporary argument of a coroutine call inside a
// co_await expression twice.

QCoro::Task<Result<QString>> CacheRepositoryImpl::getCachedFile(QString url) {
    auto task = getCachedFileFor(std::move(url), CacheInterest());
    co_return co_await std::move(task);
}

QCoro::Task<Result<QString>> CacheRepositoryImpl::getCachedFileFor(QString url, CacheInterest interest) {
    // The lambda captures this copy and not `this`, so the running call does not depend on the
    // repository staying alive.
    auto service = m_service;
    // Shared because the lambda is moved into makeRequest: the flag set in there must still be
    // readable here once the request has finished.
    auto dropped = std::make_shared<bool>(false);
    std::function<QCoro::Task<QString>()> call = [service, url, interest, dropped]() -> QCoro::Task<QString> {
        try {
            auto task = service->getSingleFileFor(url, interest);
            // The await has to stay inside the try, as an exception from the task surfaces at this
            // point.
            co_return co_await std::move(task);
        } catch (const CacheRequestDropped&) {
            *dropped = true;
        }
        // Reached only after a drop. The flag check below replaces this empty path with a failure,
        // so no caller takes it for a file.
        co_return QString();
    };
    auto request = makeRequest<QString>(std::move(call));
    Result<QString> result = co_await std::move(request);
    // Nobody waits for a dropped request any more: failed, without a log line.
    if (*dropped)
        co_return Result<QString>(Failure::withMessage(kUnexpectedError));
    co_return result;
}

QCoro::Task<Result<void>> CacheRepositoryImpl::evictFile(QString url) {
    auto service = m_service;
    std::function<QCoro::Task<void>()> call = [service, url]() -> QCoro::Task<void> {
        auto task = service->removeFile(url);
        co_await std::move(task);
    };
    auto request = makeRequest<void>(std::move(call));
    co_return co_await std::move(request);
}

QCoro::Task<Result<qint64>> CacheRepositoryImpl::cacheSizeBytes() {
    auto service = m_service;
    std::function<QCoro::Task<qint64>()> call = [service]() -> QCoro::Task<qint64> {
        auto task = service->calculateCacheSize();
        co_return co_await std::move(task);
    };
    auto request = makeRequest<qint64>(std::move(call));
    co_return co_await std::move(request);
}

QCoro::Task<Result<void>> CacheRepositoryImpl::clearCache() {
    auto service = m_service;
    std::function<QCoro::Task<void>()> call = [service]() -> QCoro::Task<void> {
        auto task = service->clearCache();
        co_await std::move(task);
    };
    auto request = makeRequest<void>(std::move(call));
    co_return co_await std::move(request);
}
