#pragma once

#include "domain/sync/sync_engine.h"
#include "domain/sync/sync_repository.h"

#include <memory>

// The ways into the upload queue and the engine; each is made anew per request.

class EnqueueUploadsUsecase {
public:
    explicit EnqueueUploadsUsecase(std::shared_ptr<ISyncRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<qint64>> call(QList<EnqueueRequestEntity> requests);

private:
    std::shared_ptr<ISyncRepository> m_repository;
};

class CheckUploadQuotaUsecase {
public:
    explicit CheckUploadQuotaUsecase(std::shared_ptr<ISyncRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<UploadQuotaEntity>> call(CheckUploadQuotaParams params);

private:
    std::shared_ptr<ISyncRepository> m_repository;
};

class StartSyncUsecase {
public:
    explicit StartSyncUsecase(std::shared_ptr<ISyncEngine> engine)
        : m_engine(std::move(engine)) {}
    // Completes when the engine's start completes; a failure of the pass arrives as a Failure.
    QCoro::Task<Result<void>> call(bool manual = false);

private:
    std::shared_ptr<ISyncEngine> m_engine;
};

class GetSyncSummaryUsecase {
public:
    explicit GetSyncSummaryUsecase(std::shared_ptr<ISyncRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<SyncSummaryEntity>> call();
    SyncWatchHandle watch(std::function<void(const SyncSummaryEntity&)> onData,
                          std::function<void(const QString&)> onError = {});

private:
    std::shared_ptr<ISyncRepository> m_repository;
};

class GetUploadStatesUsecase {
public:
    explicit GetUploadStatesUsecase(std::shared_ptr<ISyncRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<UploadStatesMap>> call(QStringList assetIds);
    SyncWatchHandle watch(QStringList assetIds, std::function<void(const UploadStatesMap&)> onData,
                          std::function<void(const QString&)> onError = {});

private:
    std::shared_ptr<ISyncRepository> m_repository;
};

// The error texts of the engine; connect to the returned object's errors signal.
class GetSyncErrorsUsecase {
public:
    explicit GetSyncErrorsUsecase(std::shared_ptr<ISyncEngine> engine)
        : m_engine(std::move(engine)) {}
    ISyncEngine* stream() const { return m_engine.get(); }

private:
    std::shared_ptr<ISyncEngine> m_engine;
};

// The engine's progress; connect to the returned object's progress signal.
class GetSyncProgressUsecase {
public:
    explicit GetSyncProgressUsecase(std::shared_ptr<ISyncEngine> engine)
        : m_engine(std::move(engine)) {}
    ISyncEngine* stream() const { return m_engine.get(); }
    UploadProgressEntity current() const { return m_engine->currentProgress(); }

private:
    std::shared_ptr<ISyncEngine> m_engine;
};

class ReconcileAlbumUploadsUsecase {
public:
    explicit ReconcileAlbumUploadsUsecase(std::shared_ptr<ISyncEngine> engine)
        : m_engine(std::move(engine)) {}
    QCoro::Task<void> call(QStringList assetIds);

private:
    std::shared_ptr<ISyncEngine> m_engine;
};

class ReconcileSyncedMediaUsecase {
public:
    explicit ReconcileSyncedMediaUsecase(std::shared_ptr<ISyncEngine> engine)
        : m_engine(std::move(engine)) {}
    // Forgets the media first (when any), then runs the full reconcile when asked.
    QCoro::Task<void> call(QList<qint64> mediaFileIds, bool fullReconcile = false);

private:
    std::shared_ptr<ISyncEngine> m_engine;
};
