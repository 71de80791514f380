#pragma once

#include "core/cache/cache_interest.h"
#include "core/error/result.h"

#include <QCoroTask>
#include <QString>

// The file cache with every failure as a Failure.
class ICacheRepository {
public:
    virtual ~ICacheRepository() = default;
    // The local path of the cached file at the address.
    virtual QCoro::Task<Result<QString>> getCachedFile(QString url) = 0;
    // The same for a view: dropped before its download starts when the view has gone.
    virtual QCoro::Task<Result<QString>> getCachedFileFor(QString url, CacheInterest interest) {
        (void)interest;
        return getCachedFile(std::move(url));
    }
    virtual QCoro::Task<Result<void>> evictFile(QString url) = 0;
    virtual QCoro::Task<Result<qint64>> cacheSizeBytes() = 0;
    virtual QCoro::Task<Result<void>> clearCache() = 0;
};
