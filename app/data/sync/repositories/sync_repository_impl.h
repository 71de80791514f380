/*
 * Declares the database and server backed implementation of ISyncRepository. One-shot calls are
 * coroutines that return a Result, while the two watch methods return a handle and report through
 * callbacks. The collaborators are shared pointers, so callbacks and pending requests can hold the
 * ones they need without holding the repository.
 */
#pragma once

#include "core/services/app_logger.h"
#include "core/services/clock.h"
#include "core/services/timer_scheduler.h"
#include "data/sync/api/sync_api.h"
#include "data/sync/database/sync_meta_dao.h"
#include "data/sync/database/upload_queue_dao.h"
#include "domain/sync/sync_repository.h"

class SyncRepositoryImpl : public ISyncRepository {
public:
    /* Quiet time in milliseconds that must pass after the last change before watchUploadStates
       reports it. */
    static constexpr qint64 kStatesDebounceMs = 500;

    /* The logger may be null; the other collaborators are used without a check. The clock stamps
       new queue rows and the timers serve the upload state debounce. */
    SyncRepositoryImpl(std::shared_ptr<SyncApi> api, std::shared_ptr<UploadQueueDao> queue,
                       std::shared_ptr<SyncMetaDao> meta, std::shared_ptr<IAppLogger> logger,
                       std::shared_ptr<IClock> clock = SystemClock::shared(),
                       std::shared_ptr<ITimerScheduler> timers = QtTimerScheduler::shared());

    /* The result is the number of rows added or requeued, so 0 is a success in which nothing
       needed queuing. */
    QCoro::Task<Result<qint64>> enqueue(QList<EnqueueRequestEntity> requests) override;
    QCoro::Task<Result<UploadQuotaEntity>> checkUploadQuota(std::optional<qint64> albumId,
                                                            std::optional<qint64> familyId,
                                                            qint64 incomingBytes,
                                                            std::optional<QString> targetContext) override;
    QCoro::Task<Result<SyncSummaryEntity>> getSummary() override;
    SyncWatchHandle watchSummary(std::function<void(const SyncSummaryEntity&)> onData,
                                 std::function<void(const QString&)> onError = {}) override;
    QCoro::Task<Result<UploadStatesMap>> getUploadStates(QStringList assetIds) override;
    /* Releasing the returned handle ends the watch and cancels a report still waiting, so the last
       change may go undelivered. */
    SyncWatchHandle watchUploadStates(QStringList assetIds,
                                      std::function<void(const UploadStatesMap&)> onData,
                                      std::function<void(const QString&)> onError = {}) override;

    static SyncSummaryEntity toSummary(const SyncMetaRow& row);

private:
    Failure logged(const QString& operation);

    std::shared_ptr<SyncApi> m_api;
    std::shared_ptr<UploadQueueDao> m_queue;
    std::shared_ptr<SyncMetaDao> m_meta;
    std::shared_ptr<IAppLogger> m_logger;
    std::shared_ptr<IClock> m_clock;
    std::shared_ptr<ITimerScheduler> m_timers;
};
