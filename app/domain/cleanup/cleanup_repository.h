#pragma once

#include "core/error/result.h"
#include "domain/cleanup/cleanup_entities.h"

#include <QCoroTask>

#include <optional>

// The clean-up review of one space: no family id is the personal store.
class ICleanupRepository {
public:
    virtual ~ICleanupRepository() = default;
    virtual QCoro::Task<Result<CleanupStatsEntity>> getStats(std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<CleanupStackEntity>> getStack(std::optional<qint64> familyId, qint64 limit) = 0;
    // The answer's statistics, absent when it carried none. A refusal ({"success": false}) fails.
    virtual QCoro::Task<Result<std::optional<CleanupStatsEntity>>>
    decide(qint64 mediaId, CleanupDecision decision, std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<std::optional<CleanupStatsEntity>>> undo(qint64 mediaId,
                                                                        std::optional<qint64> familyId) = 0;
};
