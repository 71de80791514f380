#pragma once

#include "core/error/result.h"
#include "domain/sync/sync_entities.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>

// A live subscription; it ends when the last copy of the handle goes.
using SyncWatchHandle = std::shared_ptr<void>;

// The upload queue and the sync totals as the screens and services see them; nothing here uploads.
class ISyncRepository {
public:
    virtual ~ISyncRepository() = default;
    // Answers the number of rows added or queued again.
    virtual QCoro::Task<Result<qint64>> enqueue(QList<EnqueueRequestEntity> requests) = 0;
    virtual QCoro::Task<Result<UploadQuotaEntity>> checkUploadQuota(std::optional<qint64> albumId,
                                                                    std::optional<qint64> familyId,
                                                                    qint64 incomingBytes,
                                                                    std::optional<QString> targetContext) = 0;
    virtual QCoro::Task<Result<SyncSummaryEntity>> getSummary() = 0;
    virtual SyncWatchHandle watchSummary(std::function<void(const SyncSummaryEntity&)> onData,
                                         std::function<void(const QString&)> onError = {}) = 0;
    virtual QCoro::Task<Result<UploadStatesMap>> getUploadStates(QStringList assetIds) = 0;
    // Debounced: a map arrives only after 500 ms without a newer one.
    virtual SyncWatchHandle watchUploadStates(QStringList assetIds,
                                              std::function<void(const UploadStatesMap&)> onData,
                                              std::function<void(const QString&)> onError = {}) = 0;
};
