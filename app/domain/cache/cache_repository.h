#pragma once

#include "core/error/result.h"

#include <QCoroTask>
#include <QString>

// The file cache with every failure as a Failure.
class ICacheRepository {
public:
    virtual ~ICacheRepository() = default;
    // The local path of the cached file at the address.
    virtual QCoro::Task<Result<QString>> getCachedFile(QString url) = 0;
    virtual QCoro::Task<Result<void>> evictFile(QString url) = 0;
    virtual QCoro::Task<Result<qint64>> cacheSizeBytes() = 0;
    virtual QCoro::Task<Result<void>> clearCache() = 0;
};
