/*
 * Runs the desktop folder service, its repository and the cubit above them against a throw-away
 * home directory and an in-memory preferences store. init() builds store, service and repository
 * anew for each test, and cubit() puts a state holder with its two use cases on that repository.
 * Tests that depend on timing use a gated repository instead: they start an operation, act while
 * it hangs, then open the gate from a timer, which needs a running event loop.
 */
#include "async_test.h"
#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "data/local_gallery/desktop_folder_service.h"
#include "data/local_gallery/local_gallery_registrations.h"
#include "domain/local_gallery/device_gallery_service.h"
#include "domain/local_gallery/local_gallery_usecases.h"
#include "fakes.h"
#include "presentation/local_gallery/local_folders_cubit.h"
#include "result_await.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// A folder repository that answers only when the test opens its gate.
class GatedFolderRepository : public QObject, public IDesktopFolderRepository {
    Q_OBJECT
public:
    bool fail = false;
    // Suspends until opened() is emitted, so a signal sent before the call is lost and each call
    // needs an emission of its own. The fail flag is looked at after the wakeup, so it may be set
    // up to the moment the gate opens.
    QCoro::Task<Result<QList<DesktopFolderEntity>>> getFolders() override {
        co_await qCoro(this, &GatedFolderRepository::opened);
        if (fail)
            co_return Result<QList<DesktopFolderEntity>>(Failure{});
        co_return Result<QList<DesktopFolderEntity>>(
            QList<DesktopFolderEntity>{{"/p", "Pictures", DesktopFolderKind::system, 0}});
    }
    QCoro::Task<Result<void>> addRecentFolder(QString) override { co_return Result<void>(); }
signals:
    void opened();
};

class TestDesktopFolders : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // HOME as it was before the first test; init() overwrites it, so cleanupTestCase() has to put
    // it back.
    QByteArray m_savedHome;
    // Shared with the service, which lets a test seed or inspect the raw stored string directly.
    std::shared_ptr<MemoryPreferencesStore> m_prefs;
    std::shared_ptr<DesktopFolderServiceImpl> m_service;
    std::shared_ptr<AppLoggerImpl> m_logger;
    std::shared_ptr<DesktopFolderRepositoryImpl> m_repo;

    QString mk(const QString& rel) {
        const QString path = m_home->filePath(rel);
        QDir().mkpath(path);
        return path;
    }
    void touch(const QString& path) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Cubits made in one test share m_repo, and with it the stored list, but each starts with a
    // fresh state.
    std::unique_ptr<LocalFoldersCubit> cubit() {
        return std::make_unique<LocalFoldersCubit>(std::make_shared<GetDesktopFoldersUsecase>(m_repo),
                                                   std::make_shared<AddRecentFolderUsecase>(m_repo));
    }
    static QStringList names(const QList<DesktopFolderEntity>& folders) {
        QStringList out;
        for (const auto& f : folders)
            out << f.name;
        return out;
    }

private slots:
    void initTestCase() { m_savedHome = qgetenv("HOME"); }
    void cleanupTestCase() { qputenv("HOME", m_savedHome); }
    // Replacing m_home deletes the directory of the previous test, so neither folders nor stored
    // paths carry over.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", m_home->path().toUtf8());
        m_prefs = std::make_shared<MemoryPreferencesStore>();
        m_service = std::make_shared<DesktopFolderServiceImpl>(m_prefs);
        m_logger = std::make_shared<AppLoggerImpl>();
        m_repo = std::make_shared<DesktopFolderRepositoryImpl>(m_service, m_logger);
    }

    // The folders are created in alphabetical order and expected in another one, so neither the
    // directory listing nor the creation order may decide.
    void systemFoldersInFixedOrder() {
        mk("Documents");
        mk("Downloads");
        mk("Pictures");
        touch(m_home->filePath("Desktop")); // a file, not a folder
        const auto folders = m_service->systemFolders();
        QCOMPARE(names(folders), (QStringList{"Pictures", "Downloads", "Documents"}));
        QCOMPARE(folders[0].path, m_home->filePath("Pictures"));
        QCOMPARE(folders[0].kind, DesktopFolderKind::system);
        // The service was built while HOME was set, yet it must return nothing now: the variable
        // is read on each call, not at construction.
        qunsetenv("HOME");
        QVERIFY(m_service->systemFolders().isEmpty());
    }

    // Newest first, at most five, no duplicates. After A, B, A the list is A, B; C, D and E make
    // it E, D, C, A, B; F then pushes out B, the oldest. A survives because its second push moved
    // it to the front.
    void recentListKeepsFiveDistinct() {
        for (const char* p : {"A", "B", "A", "C", "D", "E", "F"})
            await(m_service->pushRecentFolder(QString::fromLatin1(p)));
        QCOMPARE(await(m_service->recentFolderPaths()), (QStringList{"F", "E", "D", "C", "A"}));
        QCOMPARE(*m_prefs->getString("desktop_recent_folder_paths"), QString(R"(["F","E","D","C","A"])"));
    }

    void brokenStoredValues_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("not json") << "{oops" << QStringList{};
        QTest::newRow("object") << R"({"a":1})" << QStringList{};
        QTest::newRow("mixed") << R"(["/a", 3, null, "/b", ["/c"]])" << QStringList{"/a", "/b"};
    }
    // A value that is not a JSON array reads as an empty list, and of a mixed array just the
    // strings survive; "/c" is lost because nested arrays are not searched. The push that follows
    // builds on what was readable: for "mixed" it leaves "/new", "/a", "/b".
    void brokenStoredValues() {
        QFETCH(QString, stored);
        QFETCH(QStringList, read);
        m_prefs->setString("desktop_recent_folder_paths", stored);
        QCOMPARE(await(m_service->recentFolderPaths()), read);
        await(m_service->pushRecentFolder("/new"));
        QCOMPARE(await(m_service->recentFolderPaths()), QStringList{"/new"} + read);
    }

    // Pictures must count 1500 files: notes.txt, the bare ".jpg", the link and the ten videos in
    // the subfolder add nothing.
    void foldersJoinCountAndDropMissing() {
        const QString pictures = mk("Pictures");
        for (int i = 0; i < 1500; ++i)
            touch(pictures + QString("/p%1.jpg").arg(i));
        touch(pictures + "/notes.txt");
        touch(pictures + "/.jpg");
        mk("Pictures/videos");
        for (int i = 0; i < 10; ++i)
            touch(pictures + QString("/videos/v%1.mp4").arg(i));
        QVERIFY(QFile::link(pictures + "/p0.jpg", pictures + "/link.jpg"));
        const QString trip = mk("elsewhere/Trip 2023");
        touch(trip + "/a.MOV");
        const QString gone = mk("elsewhere/gone");
        // Each push goes to the front, so the stored order becomes pictures, trip, gone. Pictures
        // is then both a system folder and a recent one, and must be listed once.
        QVERIFY(await(m_repo->addRecentFolder(gone)).ok());
        QVERIFY(await(m_repo->addRecentFolder(trip)).ok());
        QVERIFY(await(m_repo->addRecentFolder(pictures)).ok());
        QVERIFY(QDir(gone).removeRecursively());
        const auto result = await(m_repo->getFolders());
        QVERIFY(result.ok());
        const auto& folders = result.value();
        QCOMPARE(names(folders), (QStringList{"Pictures", "Trip 2023"}));
        QCOMPARE(folders[0].mediaCount, 1500);
        QCOMPARE(folders[1].kind, DesktopFolderKind::recent);
        QCOMPARE(folders[1].mediaCount, 1);
        QCOMPARE(await(m_service->recentFolderPaths()),
                 (QStringList{pictures, trip, gone})); // the stored list keeps it
    }

    // The write error reaches the caller as a Failure with an empty message; the log tells which
    // operation broke.
    void failedStoreIsAFailure() {
        m_prefs->failWrites = true;
        const auto result = await(m_repo->addRecentFolder("/x"));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, QString());
        QCOMPARE(m_logger->entries().last().message, "addRecentFolder failed");
    }

    void cubitLoadSelectsPictures() {
        mk("Documents");
        mk("Downloads");
        mk("Pictures");
        auto holder = cubit();
        QVERIFY(holder->state().loading);
        await(holder->load());
        QCOMPARE(names(holder->state().folders), (QStringList{"Pictures", "Downloads", "Documents"}));
        QCOMPARE(holder->state().selectedPath, m_home->filePath("Pictures"));
        QVERIFY(!holder->state().loading);

        // Attached after the load, so the count covers the selections alone: choosing the folder
        // that is already selected must emit nothing.
        QSignalSpy spy(holder.get(), &LocalFoldersCubit::stateChanged);
        holder->selectFolder(m_home->filePath("Pictures"));
        QCOMPARE(spy.count(), 0);
        holder->selectFolder(m_home->filePath("Downloads"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(holder->state().selectedPath, m_home->filePath("Downloads"));
    }

    // With no folders the selection stays unset and loading still ends. Without Pictures the first
    // listed folder is chosen, which is Downloads because of the fixed order.
    void cubitDefaultsWithoutPictures() {
        auto empty = cubit();
        await(empty->load());
        QVERIFY(!empty->state().selectedPath);
        QVERIFY(!empty->state().loading);
        mk("Downloads");
        mk("Documents");
        auto holder = cubit();
        await(holder->load());
        QCOMPARE(holder->state().selectedPath, m_home->filePath("Downloads"));
    }

    void cubitPickedFolders() {
        const QString pictures = mk("Pictures");
        const QString picked = mk("elsewhere/picked");
        auto holder = cubit();
        await(holder->load());
        await(holder->addPickedFolder(picked));
        QCOMPARE(names(holder->state().folders), (QStringList{"Pictures", "picked"}));
        QCOMPARE(holder->state().selectedPath, picked);
        // Picking a system folder moves it to the front of the recent list and selects it, but the
        // shown list stays the same.
        await(holder->addPickedFolder(pictures));
        QCOMPARE(names(holder->state().folders),
                 (QStringList{"Pictures", "picked"})); // listed once, as a system folder
        QCOMPARE(holder->state().selectedPath, pictures);
        QCOMPARE(await(m_service->recentFolderPaths()), (QStringList{pictures, picked}));
    }

    void cubitFailureKeepsFoldersAndStopsLoading() {
        auto gated = std::make_shared<GatedFolderRepository>();
        auto holder = std::make_unique<LocalFoldersCubit>(std::make_shared<GetDesktopFoldersUsecase>(gated),
                                                          std::make_shared<AddRecentFolderUsecase>(gated));
        auto first = holder->load();
        // The zero timer fires when await() runs the event loop; by then load() already waits at
        // the gate, so the emission is not missed.
        QTimer::singleShot(0, gated.get(), &GatedFolderRepository::opened);
        await(std::move(first));
        QCOMPARE(holder->state().folders.size(), 1);
        gated->fail = true;
        auto second = holder->load();
        QTimer::singleShot(0, gated.get(), &GatedFolderRepository::opened);
        await(std::move(second));
        QCOMPARE(holder->state().folders.size(), 1);
        QCOMPARE(holder->state().selectedPath, QString("/p"));
        QVERIFY(!holder->state().loading);
        // The reload after the pick fails too, as fail is still set. The picked folder is selected
        // all the same, though it is absent from the old list, which is kept.
        auto picked = holder->addPickedFolder("/picked");
        QTimer::singleShot(0, gated.get(), &GatedFolderRepository::opened);
        await(std::move(picked));
        QCOMPARE(holder->state().selectedPath, QString("/picked"));
        QCOMPARE(holder->state().folders.size(), 1);
    }

    void registrationsResolve() {
        ServiceLocator locator;
        locator.registerSingleton<IAppLogger>(m_logger);
        locator.registerSingleton<IPreferencesStore>(std::shared_ptr<IPreferencesStore>(m_prefs));
        registerLocalGalleryServices(locator);
        registerLocalGalleryRepositories(locator);
        registerLocalGalleryUsecases(locator);
        QVERIFY(locator.get<IDeviceGalleryService>());
        // The repository is shared, so two lookups give the same pointer; a use case is made anew
        // on each lookup, so its pointers differ.
        QCOMPARE(locator.get<ILocalGalleryRepository>(), locator.get<ILocalGalleryRepository>());
        QVERIFY(locator.get<GetAlbumMediaUsecase>() != locator.get<GetAlbumMediaUsecase>());
        QVERIFY(locator.get<SaveEditedLocalPhotoUsecase>());
        QVERIFY(locator.get<GetDesktopFoldersUsecase>());
        QVERIFY(locator.get<AddRecentFolderUsecase>());
    }

    void cubitLateListKeepsTheChosenFolder() {
        // The list of folders is slow (a busy disk); the user opens a folder meanwhile.
        auto gated = std::make_shared<GatedFolderRepository>();
        auto holder = std::make_unique<LocalFoldersCubit>(std::make_shared<GetDesktopFoldersUsecase>(gated),
                                                          std::make_shared<AddRecentFolderUsecase>(gated));
        auto pending = holder->load();
        // Chosen while load() hangs. The late list must fill the folders without replacing this
        // choice by its default "/p", even though "/chosen" is not in that list.
        holder->selectFolder(QStringLiteral("/chosen"));
        QTimer::singleShot(0, gated.get(), &GatedFolderRepository::opened);
        await(std::move(pending));
        QCOMPARE(holder->state().selectedPath, QString("/chosen"));
        QCOMPARE(holder->state().folders.size(), 1);
        QVERIFY(!holder->state().loading);
    }

    // The cubit object outlives the answer, so this checks close() and not destruction. The state
    // is frozen from then on: loading stays true because the end of the load is no longer
    // published.
    void cubitDropsLateAnswersAfterClose() {
        auto gated = std::make_shared<GatedFolderRepository>();
        auto holder = std::make_unique<LocalFoldersCubit>(std::make_shared<GetDesktopFoldersUsecase>(gated),
                                                          std::make_shared<AddRecentFolderUsecase>(gated));
        auto pending = holder->load();
        holder->close();
        QSignalSpy spy(holder.get(), &LocalFoldersCubit::stateChanged);
        QTimer::singleShot(0, gated.get(), &GatedFolderRepository::opened);
        await(std::move(pending));
        QCOMPARE(spy.count(), 0);
        QVERIFY(holder->state().loading);
    }
};

QTEST_GUILESS_MAIN(TestDesktopFolders)
#include "tst_desktop_folders.moc"
