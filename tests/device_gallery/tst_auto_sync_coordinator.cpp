/*
 * Runs single passes of the automatic sync coordinator against fakes for network, gallery and
 * engine, with the real settings service over an in-memory store. Each test adjusts the fakes,
 * builds a coordinator with make(), awaits runOnce() and then checks three traces: files enqueued,
 * engine starts and the stored time of the last pass. The clock is fixed, so stored times can be
 * compared exactly.
 */
#include "async_test.h"
#include "fake_sync_engine.h"
#include "fakes.h"

#include "core/services/app_logger.h"
#include "core/services/connectivity_service.h"
#include "data/sync/auto_sync/auto_sync_coordinator.h"
#include "data/sync/services/sync_config_service.h"
#include "domain/local_gallery/device_gallery_service.h"

#include <QCoroSignal>
#include <QtTest>

namespace {
class FixedConnectivity : public IConnectivityService {
    Q_OBJECT
public:
    NetworkStatus status{true, true};
    bool hold = false; // the answer waits for release()
    // With hold set, the caller stays suspended until the signal arrives. The status is read after
    // that, so a change made during the wait is seen. Clearing hold does not wake a caller that is
    // already waiting.
    QCoro::Task<NetworkStatus> current() override {
        if (hold)
            co_await qCoro(this, &FixedConnectivity::released);
        co_return NetworkStatus(status);
    }
    void release() { emit released(); }
signals:
    void released();
};

// The desktop source: no albums and, for an automatic pass, whatever the test puts here.
class NewFilesSource : public IDeviceGalleryService {
public:
    QList<LocalMediaFileEntity> created;
    QCoro::Task<LocalMediaListing> fetchMediaFiles(QString) override { co_return LocalMediaListing{}; }
    QCoro::Task<std::optional<QByteArray>> loadThumbnail(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QByteArray>> loadPreview(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QFileInfo>> loadFile(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> saveEditedImage(QByteArray, QString, QString) override {
        co_return std::nullopt;
    }
    // Ignores both the date and the limit, so a test decides by itself which files count as new.
    QCoro::Task<QList<LocalMediaFileEntity>> fetchMediaCreatedAfter(QDateTime, int) override {
        co_return QList<LocalMediaFileEntity>(created);
    }
    QCoro::Task<QList<LocalAlbumEntity>> fetchAlbums() override { co_return QList<LocalAlbumEntity>(); }
    QCoro::Task<PermissionStatusType> requestPermission() override {
        co_return PermissionStatusType::granted;
    }
    QCoro::Task<void> openSettings() override { co_return; }
};
} // namespace

class TestAutoSyncCoordinator : public QObject {
    Q_OBJECT

    std::shared_ptr<MemoryPreferencesStore> prefs;
    std::shared_ptr<SyncConfigServiceImpl> settings;
    std::shared_ptr<FixedConnectivity> network;
    std::shared_ptr<NewFilesSource> source;
    std::shared_ptr<FakeSyncEngine> engine;
    QList<QList<EnqueueRequestEntity>> enqueued;
    bool signedIn = true;
    const QDateTime now{QDate(2026, 3, 4), QTime(5, 6, 7)};

    // The coordinator shares the fakes with the test, so changes made after this call still reach
    // it. The callbacks refer to the test object and read signedIn at the time they are called.
    std::unique_ptr<AutoSyncCoordinatorImpl> make() {
        AutoSyncCoordinatorDeps d;
        d.settings = settings;
        d.connectivity = network;
        d.gallery = source;
        d.enqueue = [this](QList<EnqueueRequestEntity> r) -> QCoro::Task<Result<qint64>> {
            enqueued << r;
            co_return Result<qint64>(qint64(r.size()));
        };
        d.engine = engine;
        d.isLoggedIn = [this]() -> QCoro::Task<Result<void>> {
            if (!signedIn)
                co_return Result<void>(Failure{});
            co_return Result<void>();
        };
        d.logger = std::make_shared<AppLoggerImpl>();
        d.now = [this] { return now; };
        return std::make_unique<AutoSyncCoordinatorImpl>(std::move(d));
    }

private slots:
    // New objects instead of resets: the last pass time is unset again, and the network is online
    // and not held.
    void init() {
        prefs = std::make_shared<MemoryPreferencesStore>();
        settings = std::make_shared<SyncConfigServiceImpl>(prefs);
        network = std::make_shared<FixedConnectivity>();
        source = std::make_shared<NewFilesSource>();
        engine = std::make_shared<FakeSyncEngine>();
        enqueued.clear();
        signedIn = true;
    }

    void autoSyncOffDoesNothing() {
        QVERIFY(settings->setAutoSync(false).ok());
        auto c = make();
        QVERIFY(await(c->runOnce()));
        QVERIFY(engine->starts.isEmpty());
        QVERIFY(!settings->lastAutoSyncAt());
    }

    // The stored time must stay unset when a pass could not run. Moving it forward would put files
    // that appeared while offline before the next pass's starting point.
    void noNetworkLeavesTheLastPassTime() {
        network->status = NetworkStatus{false, false};
        auto c = make();
        QVERIFY(await(c->runOnce()));
        QVERIFY(engine->starts.isEmpty());
        QVERIFY(!settings->lastAutoSyncAt());
    }

    void signedOutDoesNothing() {
        signedIn = false;
        auto c = make();
        QVERIFY(await(c->runOnce()));
        QVERIFY(engine->starts.isEmpty());
    }

    // A file is on offer, yet it must not be queued: without an earlier pass time there is nothing
    // to call new, and the current time becomes the starting point for later passes. The engine
    // still starts, with false for an automatic run.
    void firstPassMarksTheTimeQueuesNothingAndStartsTheEngine() {
        LocalMediaFileEntity old;
        old.path = QStringLiteral("/x/old.jpg");
        source->created = {old};
        auto c = make();
        QVERIFY(await(c->runOnce()));
        // A missing time becomes an invalid one, which fails the comparison instead of being
        // dereferenced.
        QCOMPARE(settings->lastAutoSyncAt().value_or(QDateTime()).toSecsSinceEpoch(), now.toSecsSinceEpoch());
        QVERIFY(enqueued.isEmpty());
        QCOMPARE(engine->starts, QList<bool>{false});
    }

    void laterPassQueuesNewFilesToThePersonalSpace() {
        // A stored time is what makes this a later pass; without it the file would be passed over
        // as on a first run.
        QVERIFY(settings->setLastAutoSyncAt(now.addDays(-1)).ok());
        LocalMediaFileEntity file;
        file.path = QStringLiteral("/x/IMG.HEIC");
        file.name = QStringLiteral("IMG");
        file.extension = QStringLiteral("HEIC");
        file.captureTime = now.addSecs(-60);
        source->created = {file};
        auto c = make();
        QVERIFY(await(c->runOnce()));
        QCOMPARE(enqueued.size(), 1);
        // The upload name joins name and extension, with the extension in lower case.
        QCOMPARE(enqueued.first().first().fileName, QStringLiteral("IMG.heic"));
        QCOMPARE(enqueued.first().first().targetContext, std::nullopt);
        // The stored time follows the file's capture time, not the clock: with now at 05:06:07 it
        // becomes 05:05:07.
        QCOMPARE(settings->lastAutoSyncAt()->toSecsSinceEpoch(), now.addSecs(-60).toSecsSinceEpoch());
    }

    void theDesktopSourceOffersNothingSoOnlyTheEngineStarts() {
        QVERIFY(settings->setLastAutoSyncAt(now.addDays(-1)).ok());
        auto c = make();
        QVERIFY(await(c->runOnce()));
        QVERIFY(enqueued.isEmpty());
        QCOMPARE(engine->starts.size(), 1);
    }

    void aPassWhileOneRunsIsSkipped() {
        network->hold = true;
        auto c = make();
        // The task runs at once up to its first suspension, so the coordinator is already busy
        // when this call returns.
        auto first = c->runOnce(); // waits for the network answer
        QVERIFY(c->busy());
        // The network is still held here, so this call can finish only by returning early; waiting
        // its turn would block.
        QVERIFY(await(c->runOnce())); // skipped
        network->hold = false;
        // The release is queued for the event loop, so it fires while the first pass is being
        // awaited below.
        QTimer::singleShot(0, network.get(), [this] { network->release(); });
        QVERIFY(await(std::move(first)));
        // One start for two calls shows that the second was dropped and not kept for later.
        QCOMPARE(engine->starts.size(), 1);
        QVERIFY(!c->busy());
    }
};

// Timers, signals and coroutines need an event loop but no display, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestAutoSyncCoordinator)
#include "tst_auto_sync_coordinator.moc"
