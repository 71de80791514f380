/*
 * Builds the sync engine and its repository over one database file and one server address, with
 * the clock, timers, connectivity monitor and wake lock replaced by fakes. The constructor makes
 * the database first, then the two DAOs on it, then the HTTP client and the API, and hands them to
 * the engine as one bundle. Engine and repository share the same queue, meta, clock and timers, so
 * a test that reads these members sees the state the engine works on.
 */
#pragma once

// The upload engine wired to the real HTTP client and a database file, against a server address.
#include "fake_platform_services.h"
#include "fake_timer_scheduler.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/network/http_client_factory.h"
#include "core/services/appearance_config_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"
#include "data/sync/engine/sync_engine_impl.h"
#include "data/sync/repositories/sync_repository_impl.h"

#include <QFile>

// Files of this computer as the device gallery would hand them over.
class PlainFileGallery : public IDeviceGalleryService {
public:
    QCoro::Task<LocalMediaListing> fetchMediaFiles(QString) override { co_return LocalMediaListing{}; }
    QCoro::Task<std::optional<QByteArray>> loadThumbnail(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QByteArray>> loadPreview(QString) override { co_return std::nullopt; }
    // The argument is taken as a path on the local disk. A path that does not exist gives nullopt
    // instead of an error.
    QCoro::Task<std::optional<QFileInfo>> loadFile(QString path) override {
        QFileInfo info(path);
        if (!info.exists())
            co_return std::nullopt;
        co_return std::optional<QFileInfo>(info);
    }
    QCoro::Task<std::optional<QString>> saveEditedImage(QByteArray, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<QList<LocalMediaFileEntity>> fetchMediaCreatedAfter(QDateTime, int) override {
        co_return QList<LocalMediaFileEntity>{};
    }
    QCoro::Task<QList<LocalAlbumEntity>> fetchAlbums() override { co_return QList<LocalAlbumEntity>{}; }
    QCoro::Task<PermissionStatusType> requestPermission() override { co_return PermissionStatusType{}; }
    QCoro::Task<void> openSettings() override { co_return; }
};

struct SyncEngineHarness : TestApiClient {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Members are initialised in the order they are declared, so clock has to stay above this
    // line, and monitor above connectivity.
    std::shared_ptr<FakeTimerScheduler> timers = std::make_shared<FakeTimerScheduler>(clock);
    std::shared_ptr<FakeConnectivityMonitor> monitor = std::make_shared<FakeConnectivityMonitor>();
    std::shared_ptr<ConnectivityServiceImpl> connectivity =
        std::make_shared<ConnectivityServiceImpl>(monitor);
    std::shared_ptr<SyncConfigServiceImpl> config = std::make_shared<SyncConfigServiceImpl>(prefs);
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<UploadQueueDao> queue;
    std::shared_ptr<SyncMetaDao> meta;
    std::shared_ptr<SyncApi> api;
    std::shared_ptr<IHttpClient> client;
    std::shared_ptr<SyncEngineImpl> engine;
    std::shared_ptr<SyncRepositoryImpl> repository;
    // The waits asked for through deps.sleep, in milliseconds and in the order they came.
    QList<qint64> sleeps;
    std::shared_ptr<FakeWakeLock> wakeLock = std::make_shared<FakeWakeLock>();

    SyncEngineHarness(const QString& dbPath, const QUrl& base) {
        // Set before the DAOs receive the clock, so that what they stamp starts from the present
        // time.
        clock->now = QDateTime::currentMSecsSinceEpoch();
        db = std::make_shared<AppDatabase>(dbPath);
        queue = std::make_shared<UploadQueueDao>(db, clock);
        meta = std::make_shared<SyncMetaDao>(db, clock);
        client = makeClient(base);
        api = std::make_shared<SyncApi>(client, base.toString());
        SyncEngineImpl::Dependencies deps;
        deps.api = api;
        deps.http = client;
        deps.baseUrl = base.toString();
        deps.queue = queue;
        deps.meta = meta;
        deps.hashes = std::make_shared<FileHashServiceImpl>();
        deps.gallery = std::make_shared<PlainFileGallery>();
        deps.connectivity = connectivity;
        deps.logger = logger;
        deps.config = config;
        deps.tokens = tokens;
        deps.clock = clock;
        deps.timers = timers;
        deps.wakeLock = wakeLock;
        // Notes the wait and finishes at once, so a pass that backs off takes no real time. The
        // lambda holds a plain this: the harness must stay where it is, neither copied nor moved,
        // for as long as the engine may sleep.
        deps.sleep = [this](qint64 ms) -> QCoro::Task<void> {
            sleeps.append(ms);
            co_return;
        };
        // deps is empty after the move, which is why the repository below is built from the
        // members.
        engine = std::make_shared<SyncEngineImpl>(std::move(deps));
        repository = std::make_shared<SyncRepositoryImpl>(api, queue, meta, logger, clock, timers);
    }
};
