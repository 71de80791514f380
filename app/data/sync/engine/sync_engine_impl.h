/*
 * Moves queued gallery files to a server through QCoro coroutines, and separately reconciles queue
 * rows with what the server holds. A batch of rows is claimed, and each row passes through
 * processTask, runTask and sendRow, which picks a whole-file or a chunked upload; a TaskOutcome
 * comes back up the same path. Both activities share the collaborators in Dependencies and the
 * flags and counters at the end of the class. Progress is kept as a snapshot that callers can read
 * without waiting.
 */
#pragma once

#include "core/network/http_client.h"
#include "core/platform/wake_lock.h"
#include "core/services/app_logger.h"
#include "core/services/clock.h"
#include "core/services/connectivity_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/timer_scheduler.h"
#include "data/sync/api/sync_api.h"
#include "data/sync/database/sync_meta_dao.h"
#include "data/sync/database/upload_queue_dao.h"
#include "data/sync/services/file_hash_service.h"
#include "data/sync/services/sync_config_service.h"
#include "domain/local_gallery/device_gallery_service.h"
#include "domain/sync/sync_engine.h"

#include <QFileInfo>

#include <exception>
#include <functional>

// The missing-chunks text: decimal indices joined by "," without spaces; empty means none.
QString encodeChunkCsv(const QList<qint64>& indices);
// Takes an optional so a text that was never stored can be passed unchanged. The indices 0, 2 and
// 5 are written as "0,2,5".
QList<qint64> parseChunkCsv(const std::optional<QString>& text);

class SyncEngineImpl : public ISyncEngine {
    Q_OBJECT
public:
    // 15,728,640 bytes. The product is computed in int before it widens to qint64, so a limit of
    // 2048 MiB or more written this way would overflow; start with an LL factor there.
    static constexpr qint64 kSingleUploadLimit = 15 * 1024 * 1024;
    // With chunks of 5 MiB, a 17 MiB file needs four, the last only 2 MiB long. A session carries
    // its own chunkSize, so offsets must come from that and not from this constant.
    static constexpr qint64 kChunkSize = 5 * 1024 * 1024;
    // A chunk size the server names beyond this is refused rather than used.
    static constexpr qint64 kMaxChunkSize = 64 * 1024 * 1024;
    static constexpr int kChunkTries = 3;
    static constexpr int kMaxRefreshes = 3;
    static constexpr int kMaxRestarts = 2;
    static constexpr int kMaxConflicts = 8;
    static constexpr qint64 kEmitThrottleMs = 500;
    // Six hours, 21,600,000 ms.
    static constexpr qint64 kReconcileEveryMs = 6LL * 3600 * 1000;
    static constexpr qint64 kSettledAfterMs = 3600LL * 1000;
    static constexpr int kHashBatch = 100;
    static constexpr int kAlbumReconcileLimit = 200;

    // The result of one row, handed up from the upload methods. Transport errors are turned into
    // one of these by handleHttpError.
    enum class TaskOutcome { done, fatal, transient, quotaExceeded, signedOut };

    struct Dependencies {
        std::shared_ptr<SyncApi> api;
        std::shared_ptr<IHttpClient> http; // the album reconcile's hash check
        QString baseUrl;                   // empty: ApiSettings::baseUrl()
        std::shared_ptr<UploadQueueDao> queue;
        std::shared_ptr<SyncMetaDao> meta;
        std::shared_ptr<IFileHashService> hashes;
        std::shared_ptr<IDeviceGalleryService> gallery;
        std::shared_ptr<IConnectivityService> connectivity;
        std::shared_ptr<IAppLogger> logger;
        std::shared_ptr<ISyncConfigService> config;
        // No pass runs without a session token; absent: not checked.
        std::shared_ptr<ILocalStorageService> tokens;
        // Keeps the screen awake while a pass uploads.
        std::shared_ptr<IWakeLock> wakeLock;
        // The clock and timers have working defaults, while the other pointers start null and
        // sleep starts empty; calling an empty std::function throws.
        std::shared_ptr<IClock> clock = SystemClock::shared();
        std::shared_ptr<ITimerScheduler> timers = QtTimerScheduler::shared();
        // The pause between chunk tries; tests pass one that returns at once.
        std::function<QCoro::Task<void>(qint64 ms)> sleep;
    };

    explicit SyncEngineImpl(Dependencies deps, QObject* parent = nullptr);
    ~SyncEngineImpl() override;

    QCoro::Task<void> startAuto() override;
    QCoro::Task<void> startManual() override;
    // Returns a copy of the last snapshot without querying the queue, so it can lag behind the
    // rows.
    UploadProgressEntity currentProgress() const override { return m_lastProgress; }
    QCoro::Task<void> reconcileAssets(QStringList assetIds) override;
    QCoro::Task<void> forgetMedia(QList<qint64> mediaFileIds) override;
    QCoro::Task<void> reconcileNow() override;

    bool isRunning() const { return m_running; }
    bool isReconciling() const { return m_reconciling; }

private:
    struct SessionInit {
        bool duplicate = false;
        std::optional<qint64> mediaFileId;
        std::optional<qint64> sessionId;
        qint64 chunkSize = 0;
        qint64 totalChunks = 0;
        QList<qint64> missing;
    };

    void wireListeners();
    QCoro::Task<void> startDetached(bool reconcile);
    QCoro::Task<void> reconcileIfDueDetached();
    QCoro::Task<void> reconcileIfDue();
    QCoro::Task<void> pump();
    QCoro::Task<void> reclaimStuck();
    QCoro::Task<bool> signedIn();
    QCoro::Task<bool> allowedToContinue();
    QCoro::Task<QList<UploadQueueRow>> claimBatch();
    void hashAheadOf(qint64 currentRowId);
    QCoro::Task<TaskOutcome> processTask(UploadQueueRow row);
    // hashed refers to a variable of the caller, which must stay alive until this coroutine
    // finishes; await it, never detach it. The other arguments are by value because a coroutine
    // keeps its own copies across suspensions.
    QCoro::Task<TaskOutcome> runTask(UploadQueueRow row, QString path, bool& hashed);
    // Whole, or through a session when the file is large, the row holds one, or the whole upload is
    // refused with a hint to use one.
    QCoro::Task<TaskOutcome> sendRow(UploadQueueRow row, QString path, QString hash);
    QCoro::Task<TaskOutcome> uploadSingle(UploadQueueRow row, QString path, QString hash);
    QCoro::Task<TaskOutcome> uploadChunked(UploadQueueRow row, QString path, QString hash);
    QCoro::Task<SessionInit> resolveSession(UploadQueueRow row, QString hash, bool forceNew);
    // The indices are passed apart from session.missing, so the caller decides which chunks are
    // sent.
    QCoro::Task<void> uploadMissingChunks(UploadQueueRow row, QString path, SessionInit session,
                                          QList<qint64> indices);
    QCoro::Task<ChunkResponse> putChunkWithRetry(qint64 sessionId, qint64 index, QString path, qint64 offset,
                                                 qint64 length);
    QCoro::Task<void> safeAbort(qint64 sessionId);
    QCoro::Task<TaskOutcome> handleHttpError(UploadQueueRow row, TransportError error);
    QCoro::Task<void> markCompleted(UploadQueueRow row, std::optional<qint64> mediaId, bool duplicate);
    QCoro::Task<void> markFailed(qint64 rowId, QString text);
    QCoro::Task<void> markPaused(qint64 rowId);
    QCoro::Task<void> emitProgress();
    void scheduleEmit();
    void emitDetached();
    QCoro::Task<qint64> pendingCount();

    QCoro::Task<void> runReconcile();
    QCoro::Task<void> reconcileRows(QList<UploadQueueRow> rows);
    QCoro::Task<void> release(qint64 rowId, QString reason);
    QCoro::Task<bool> checkHashExists(UploadQueueRow row);

    static bool suggestsChunkedUpload(const QString& message);
    static bool isTransient(const TransportError& error);
    static std::optional<QString> errorCode(const TransportError& error);
    static QString serverMessage(const TransportError& error);
    static void checkChunkSize(qint64 chunkSize);
    QDateTime now() const;
    QString baseUrl() const;

    Dependencies m_deps;
    // Plain bools without locking, so they belong to one thread. Other code can run at each
    // co_await that suspends, so a value read before one may be stale after it.
    bool m_running = false;
    bool m_reconciling = false;
    bool m_listenersWired = false;
    bool m_openRun = false;
    qint64 m_completed = 0;
    qint64 m_failed = 0;
    UploadProgressEntity m_lastProgress;
    ITimerScheduler::Handle m_emitTimer = 0;
    // A callback holding a copy can outlive the engine, as the bool is freed with its last owner.
    // Being the last member, it is destroyed first, while m_deps still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
