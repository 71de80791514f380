#pragma once

#include "core/error/result.h"
#include "domain/shares/share_entities.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The public links of the server, per space (the personal store, or one family).
class ISharesRepository {
public:
    virtual ~ISharesRepository() = default;
    // In server order.
    virtual QCoro::Task<Result<QList<ShareEntity>>> getShares(std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<ShareEntity>> createShare(CreateShareParams params) = 0;
    virtual QCoro::Task<Result<void>> deleteShare(qint64 id) = 0;
};
