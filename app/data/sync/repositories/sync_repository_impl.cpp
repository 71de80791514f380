/*
 * Queues device files for upload, asks the server whether an upload fits the quota, and reads or
 * watches the local queue and sync totals. In the one-shot database methods a DatabaseError ends
 * in logged(), which writes the log entry and builds the Failure handed back; the quota call goes
 * through makeRequest instead. Both watches return a handle that the caller keeps. The summary
 * watch forwards rows as they arrive, while the upload state watch passes them through a debounce
 * timer owned by its handle. Queue state lives in the database, not in this object.
 */
#include "data/sync/repositories/sync_repository_impl.h"

#include "core/error/make_request.h"

SyncRepositoryImpl::SyncRepositoryImpl(std::shared_ptr<SyncApi> api, std::shared_ptr<UploadQueueDao> queue,
                                       std::shared_ptr<SyncMetaDao> meta, std::shared_ptr<IAppLogger> logger,
                                       std::shared_ptr<IClock> clock, std::shared_ptr<ITimerScheduler> timers)
    : m_api(std::move(api))
    , m_queue(std::move(queue))
    , m_meta(std::move(meta))
    , m_logger(std::move(logger))
    , m_clock(std::move(clock))
    , m_timers(std::move(timers)) {}

// Reads std::current_exception(), so it has to be called from inside a catch block; outside one
// there is no exception to describe. The logger may be null, and the Failure then still carries
// the error text.
Failure SyncRepositoryImpl::logged(const QString& operation) {
    const QString error = describeException(std::current_exception());
    if (m_logger)
        m_logger->error(operation + QStringLiteral(" failed"), error);
    Failure failure;
    failure.cause = error;
    return failure;
}

QCoro::Task<Result<qint64>> SyncRepositoryImpl::enqueue(QList<EnqueueRequestEntity> requests) {
    try {
        // Whole seconds, as the database keeps them.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(m_clock->nowMs() / 1000);
        // Counts the rows inserted or put back in the queue, not the requests received. With one
        // new asset, one failed and one already queued, the result is 2.
        qint64 count = 0;
        for (const EnqueueRequestEntity& request : requests) {
            // The lookup runs after the previous request was written, so a second request for the
            // same asset in one list finds the row just inserted as queued and is skipped.
            const std::optional<UploadQueueRow> existing = co_await m_queue->findByAssetId(request.assetId);
            if (!existing) {
                UploadQueueCompanion row =
                    UploadQueueCompanion::insert(request.assetId, request.fileName, request.sizeBytes,
                                                 request.createdAt, UploadStatus::queued, now, now);
                row.albumId = request.albumId;
                row.targetContext = request.targetContext;
                row.familyId = request.familyId;
                co_await m_queue->insert(std::move(row));
                ++count;
                continue;
            }
            // A row in another state than failed is left as it is, album and destination included.
            // Passing the same list again therefore does not restart work that is queued or done.
            if (existing->status != UploadStatus::failed)
                continue;
            UploadQueueCompanion update;
            update.albumId = request.albumId;
            update.targetContext = request.targetContext;
            update.familyId = request.familyId;
            update.status = UploadStatus::queued;
            // What the failed attempt left behind is cleared together with the status: session,
            // chunk data, error text and both counters. A leftover session or byte count would
            // describe an upload that is being started afresh.
            update.sessionId = std::optional<qint64>();
            update.totalChunks = std::optional<qint64>();
            update.missingChunks = std::optional<QString>();
            update.lastError = std::optional<QString>();
            update.uploadedBytes = 0;
            update.attempts = 0;
            // The file may have changed since it failed: its fingerprint is taken again (the hash
            // service reuses it while size and modification time are unchanged) and its size is the
            // one the sender sees now. The row keeps its place in the order.
            update.fileHash = std::optional<QString>();
            update.sizeBytes = request.sizeBytes;
            co_await m_queue->updateFields(existing->id, std::move(update));
            ++count;
        }
        co_return Result<qint64>(count);
    } catch (const DatabaseError&) {
        co_return Result<qint64>(logged(QStringLiteral("enqueue")));
    }
}

QCoro::Task<Result<UploadQuotaEntity>>
SyncRepositoryImpl::checkUploadQuota(std::optional<qint64> albumId, std::optional<qint64> familyId,
                                     qint64 incomingBytes, std::optional<QString> targetContext) {
    // The lambda captures this copy of the pointer and not the repository, so the request does not
    // depend on the repository staying alive.
    auto api = m_api;
    // The album decides the destination: with one, context and family stay out of the query.
    if (albumId) {
        familyId.reset();
        targetContext.reset();
    }
    std::function<QCoro::Task<UploadQuotaEntity>()> call =
        [api, albumId, familyId, incomingBytes, targetContext]() -> QCoro::Task<UploadQuotaEntity> {
        const UploadQuotaResponse reply =
            co_await api->uploadQuota(albumId, familyId, incomingBytes, targetContext);
        UploadQuotaEntity quota;
        // Missing amounts become 0, which cannot be told from a real 0 afterwards. The server's
        // own verdict is carried separately for that reason: a reply with fits true and no amounts
        // gives 0, 0 and true.
        quota.availableBytes = reply.availableBytes.value_or(0);
        quota.quotaBytes = reply.quotaBytes.value_or(0);
        quota.serverFits = reply.fits;
        co_return quota;
    };
    co_return co_await makeRequest<UploadQuotaEntity>(std::move(call));
}

SyncSummaryEntity SyncRepositoryImpl::toSummary(const SyncMetaRow& row) {
    // The values are matched by position, so their order must follow the field order of
    // SyncSummaryEntity.
    return SyncSummaryEntity{row.lastSyncAt, row.filesSyncedCount, row.bytesUploaded};
}

QCoro::Task<Result<SyncSummaryEntity>> SyncRepositoryImpl::getSummary() {
    try {
        const SyncMetaRow row = co_await m_meta->readRow();
        co_return Result<SyncSummaryEntity>(toSummary(row));
    } catch (const DatabaseError&) {
        co_return Result<SyncSummaryEntity>(logged(QStringLiteral("getSummary")));
    }
}

SyncWatchHandle SyncRepositoryImpl::watchSummary(std::function<void(const SyncSummaryEntity&)> onData,
                                                 std::function<void(const QString&)> onError) {
    // toSummary is static and the lambda captures just onData, so the callback holds no pointer to
    // this repository.
    return m_meta->watch([onData](const SyncMetaRow& row) { onData(toSummary(row)); }, std::move(onError));
}

QCoro::Task<Result<UploadStatesMap>> SyncRepositoryImpl::getUploadStates(QStringList assetIds) {
    // An empty list is answered with an empty map without touching the database.
    if (assetIds.isEmpty())
        co_return Result<UploadStatesMap>(UploadStatesMap());
    try {
        const UploadStateMap states = co_await m_queue->statesFor(std::move(assetIds));
        co_return Result<UploadStatesMap>(UploadStatesMap(states));
    } catch (const DatabaseError&) {
        co_return Result<UploadStatesMap>(logged(QStringLiteral("getUploadStates")));
    }
}

namespace {
// Holds the store's watch and the one pending debounce timer; the timer is cancelled with it.
struct DebouncedStates {
    // Kept here as well as in the repository, so the destructor can cancel the timer even when the
    // repository is already gone.
    std::shared_ptr<ITimerScheduler> timers;
    // 0 means that no timer is waiting.
    ITimerScheduler::Handle pending = 0;
    std::shared_ptr<DatabaseWatch> watch;
    ~DebouncedStates() {
        if (pending)
            timers->cancel(pending);
    }
};
} // namespace

SyncWatchHandle SyncRepositoryImpl::watchUploadStates(QStringList assetIds,
                                                      std::function<void(const UploadStatesMap&)> onData,
                                                      std::function<void(const QString&)> onError) {
    auto holder = std::make_shared<DebouncedStates>();
    holder->timers = m_timers;
    // The holder owns the watch and the watch is given the callback. A strong pointer in the
    // callback would let the two keep each other alive after the caller dropped the handle.
    std::weak_ptr<DebouncedStates> weak = holder;
    auto deliver = [weak, onData](const UploadStateMap& states) {
        auto self = weak.lock();
        if (!self)
            return;
        // A new set of states replaces the one still waiting and starts the delay again. Changes
        // at 0, 200 and 400 ms lead to one onData call at about 900 ms, with the third map;
        // changes that keep coming less than 500 ms apart postpone it further.
        if (self->pending)
            self->timers->cancel(self->pending);
        self->pending = self->timers->singleShot(kStatesDebounceMs, [weak, onData, states] {
            if (auto alive = weak.lock()) {
                // Cleared before onData runs, because the callback may drop the handle and the
                // destructor must not cancel a timer that has already fired. The local strong
                // pointer keeps the holder alive until the lambda returns.
                alive->pending = 0;
                onData(states);
            }
        });
    };
    // The holder is complete before the watch starts, so states delivered during this call already
    // find it. Errors go straight to onError, without the delay.
    holder->watch = m_queue->watchStatesFor(std::move(assetIds), deliver, std::move(onError));
    return holder;
}
