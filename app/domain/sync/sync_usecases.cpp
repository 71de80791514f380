/*
 * Leads callers to the upload queue through the repository and to upload passes and clean-up
 * through the engine. Queue calls pass the repository's Result on, while starting a pass turns the
 * engine's exceptions into one.
 */
#include "domain/sync/sync_usecases.h"

#include "core/services/app_logger.h"

QCoro::Task<Result<qint64>> EnqueueUploadsUsecase::call(QList<EnqueueRequestEntity> requests) {
    co_return co_await m_repository->enqueue(std::move(requests));
}

QCoro::Task<Result<UploadQuotaEntity>> CheckUploadQuotaUsecase::call(CheckUploadQuotaParams params) {
    co_return co_await m_repository->checkUploadQuota(params.albumId, params.familyId, params.incomingBytes,
                                                      params.targetContext);
}

QCoro::Task<Result<void>> StartSyncUsecase::call(bool manual) {
    try {
        if (manual)
            co_await m_engine->startManual();
        else
            co_await m_engine->startAuto();
    } catch (...) {
        // The exception must be described inside this handler, since current_exception() is null
        // once it has been left.
        Failure failure;
        failure.cause = describeException(std::current_exception());
        co_return Result<void>(failure);
    }
    // Success does not mean that files were sent: the engine also returns normally when automatic
    // sync is off or a pass is already running.
    co_return Result<void>();
}

QCoro::Task<Result<SyncSummaryEntity>> GetSyncSummaryUsecase::call() {
    co_return co_await m_repository->getSummary();
}

SyncWatchHandle GetSyncSummaryUsecase::watch(std::function<void(const SyncSummaryEntity&)> onData,
                                             std::function<void(const QString&)> onError) {
    // The caller must keep the returned handle, as dropping its last copy ends the subscription.
    return m_repository->watchSummary(std::move(onData), std::move(onError));
}

QCoro::Task<Result<UploadStatesMap>> GetUploadStatesUsecase::call(QStringList assetIds) {
    co_return co_await m_repository->getUploadStates(std::move(assetIds));
}

SyncWatchHandle GetUploadStatesUsecase::watch(QStringList assetIds,
                                              std::function<void(const UploadStatesMap&)> onData,
                                              std::function<void(const QString&)> onError) {
    return m_repository->watchUploadStates(std::move(assetIds), std::move(onData), std::move(onError));
}

QCoro::Task<void> ReconcileAlbumUploadsUsecase::call(QStringList assetIds) {
    // Nothing is caught here, so an exception from the engine reaches whoever awaits the task.
    co_await m_engine->reconcileAssets(std::move(assetIds));
}

QCoro::Task<void> ReconcileSyncedMediaUsecase::call(QList<qint64> mediaFileIds, bool fullReconcile) {
    if (!mediaFileIds.isEmpty())
        co_await m_engine->forgetMedia(std::move(mediaFileIds));
    // Reached only after forgetMedia() has finished without throwing. The engine is read from this
    // object again, so the use case must live until the task ends.
    if (fullReconcile)
        co_await m_engine->reconcileNow();
}
