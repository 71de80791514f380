// The main road under a display, against the in-process stand-in: sign in, open the device gallery,
// pick a folder of photos and a large video, select all new, choose a destination, send; the server
// receives every file, each row turns to "In stowen", the counts drop to zero, and after a restart on
// the same database the states are still there. With QUILLANE_SHOTS_DIR set it saves pictures.
#include "../home/home_test_support.h"

#include "app_entry.h"
#include "fake_platform_services.h"
#include "data/sync/database/app_database.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/local_gallery/local_gallery_desktop_controller.h"
#include "presentation/local_gallery/local_selection_bar_state.h"
#include "presentation/sync/sync_bloc.h"
#include "standin_albums.h"
#include "standin_sync.h"

#include <QDir>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const char* kWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
    "ApplicationWindow { width: 1440; height: 900; visible: true; color: Theme.colors.background\n"
    "  HomePage { objectName: \"homePage\"; anchors.fill: parent } }\n";


// Goes through the visual tree depth first, with a parent ahead of its children. It follows
// childItems() and not the QObject children, because items placed in a view may have another
// QObject parent.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}

// Gives the program two minutes. A program that can't start, runs out of time, crashes or returns
// a non-zero code gives false, so the caller needs just one check.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

class TestDeviceGalleryE2e : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    QString m_folder;
    QString m_dbPath;
    // Owned here and deleted in cleanupTestCase(), after the application is closed. It isn't
    // touched by closeApp(), so the server still holds its media when the application starts
    // again.
    SignedInStandin* m_standin = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
    // Belongs to the engine, which destroys its root objects. closeApp() therefore only clears
    // this pointer.
    QQuickWindow* m_window = nullptr;
    // Shared with the service locator. This reference keeps the prepared folder answer alive when
    // the locator is reset, and fillLocator() registers the same object again.
    std::shared_ptr<FakeDialogs> m_dialogs = std::make_shared<FakeDialogs>();
    int m_fileCount = 0;

    // Returns the first match in tree order. isVisible() also takes the ancestors into account, so
    // an item inside a hidden parent counts as absent and the result is null. The tests use that
    // to wait for things to appear and to go away.
    QQuickItem* find(const QString& name) {
        QList<QQuickItem*> items;
        collect(m_window->contentItem(), items);
        for (auto* item : items)
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    // Null until the gallery page has been created, which openGallery() waits for. Look it up
    // again after a restart, as the old controller went with the old engine.
    LocalGalleryDesktopController* gallery() { return m_window->findChild<LocalGalleryDesktopController*>(); }
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        // Saving an image doesn't create missing directories, so the folder has to be there first.
        QDir().mkpath(dir);
        // A failed QVERIFY leaves this helper only. The failure is recorded, but the calling test
        // runs on.
        QVERIFY(m_window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // The application's services as start-up fills them, on the test's database file and dialogs.
    void fillLocator() {
        sl().reset();
        const PlatformRegistry registry = m_standin->platform.registry();
        // Has to finish before the next step, which takes IHttpClient out of the locator.
        await(initializeDependencies(sl(), registry));
        auto me = std::make_shared<MeProfileSources>(sl().get<IHttpClient>(), ApiSettings::baseUrl());
        sl().registerSingleton<IProfileSnapshotSource>(me);
        // A new object on the same path each time. On the second call it opens the file that the
        // first run wrote, and that is how the upload states come back.
        sl().registerSingleton<AppDatabase>(std::make_shared<AppDatabase>(m_dbPath));
        sl().registerSingleton<IDialogsService>(m_dialogs);
    }

    void openGallery() {
        m_engine = new QQmlApplicationEngine;
        // Comes before loading, because the QML text imports the Quillane module.
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(kWindow);
        // loadData() reports errors by leaving the list of root objects empty, so this check must
        // come before first().
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The menu bloc gets ready asynchronously. The page is switched only once it says it is
        // initialized.
        QTRY_VERIFY(m_window->findChild<HomeMenuBloc*>() &&
                    m_window->findChild<HomeMenuBloc*>()->initialized());
        m_window->findChild<HomeMenuBloc*>()->changeSelectMenu(1);
        QTRY_VERIFY(gallery());
    }

    // The engine goes before the services, so views and controllers are destroyed while the
    // locator is still filled. A second call does no harm, since deleting a null engine does
    // nothing; cleanupTestCase() relies on that if nothing was opened.
    void closeApp() {
        delete m_engine;
        m_engine = nullptr;
        m_window = nullptr;
        sl().reset();
    }

    // Leaves out the header rows, so the length equals the number of listed files and can be
    // compared with m_fileCount.
    QStringList statuses() {
        QStringList out;
        for (const auto& row : gallery()->listRows()->rows())
            if (!row.value(QStringLiteral("isHeader")).toBool())
                out << row.value(QStringLiteral("status")).toString();
        return out;
    }

private slots:
    // Makes the fixtures once. A skip here also skips the test itself, so a machine without the
    // two tools reports a skip and not a failure.
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ImageMagick and ffmpeg make the fixtures");
        // Set before the application starts. On Unix, Qt takes the home directory from HOME, so
        // paths derived from it fall inside the temporary folder.
        qputenv("HOME", m_home.path().toUtf8());
        m_folder = m_home.filePath(QStringLiteral("Trip"));
        QDir().mkpath(m_folder);
        const QStringList colours{"tomato", "gold", "teal", "orchid", "steelblue", "seagreen"};
        for (int i = 0; i < colours.size(); ++i) {
            // Six colours give IMG_1001.jpg to IMG_1006.jpg.
            const QString file = m_folder + QStringLiteral("/IMG_%1.jpg").arg(1001 + i);
            // Noise compresses badly, so the pictures get a size closer to real photos than a
            // smooth gradient would.
            QVERIFY(run(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("1600x1200"),
                                                    QStringLiteral("gradient:%1-black").arg(colours.at(i)),
                                                    QStringLiteral("+noise"), QStringLiteral("Gaussian"),
                                                    QStringLiteral("-quality"), QStringLiteral("92"), file}));
        }
        // Capture dates for the photos when exiftool is there (the list then shows days).
        if (!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
            run(QStringLiteral("exiftool"),
                {QStringLiteral("-overwrite_original"),
                 QStringLiteral("-DateTimeOriginal=2025:07:1%1 18:30:05").arg(0),
                 m_folder + QStringLiteral("/IMG_1001.jpg"), m_folder + QStringLiteral("/IMG_1002.jpg"),
                 m_folder + QStringLiteral("/IMG_1003.jpg")});
        const QString video = m_folder + QStringLiteral("/VID_2001.mp4");
        // 32 seconds at 25 frames a second make 800 frames. Quality 1 is the finest step of this
        // encoder and gives a large file.
        QVERIFY(run(QStringLiteral("ffmpeg"),
                    {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc2=s=1280x720:r=25"), QStringLiteral("-t"), QStringLiteral("32"),
                     QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                     QStringLiteral("1"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), video}));
        // At least 41,943,040 bytes, about 52,400 for each of the 800 frames. The quota step of
        // the test depends on this size, so an encoder that makes a smaller file is caught here.
        QVERIFY(QFileInfo(video).size() >= 40LL * 1024 * 1024);
        // Six photos and one video: 7.
        m_fileCount = colours.size() + 1;
        // The answer the fake dialog gives when the gallery asks for a folder.
        m_dialogs->folder = m_folder;
        m_dbPath = m_home.filePath(QStringLiteral("kestrine_sync.sqlite"));
    }

    void cleanupTestCase() {
        // The client side closes before the server it talks to is deleted.
        closeApp();
        delete m_standin;
    }

    void sendsAFolderToTheServerAndKeepsItsStates() {
        m_standin = new SignedInStandin;
        m_standin->themeId = qEnvironmentVariable("QUILLANE_SHOTS_THEME");
        QVERIFY(m_standin->start());
        // Put straight into the server's store. The id is needed twice: to find the album in the
        // destination menu and to check where the uploads went.
        const qint64 albumId = m_standin->server.state<StandinAlbumsStore>()
                                   .addPersonal(m_standin->accountId, QStringLiteral("Summer 2025"))
                                   .id;
        fillLocator();
        openGallery();

        gallery()->chooseFolder(find(QStringLiteral("localChooseFolder")));
        // Both conditions are needed: another folder may already be loaded, so mediaLoaded() alone
        // could be true for the wrong one.
        QTRY_VERIFY_WITH_TIMEOUT(gallery()->mediaLoaded() && gallery()->selectedPath() == m_folder, 20000);
        QCOMPARE(statuses().size(), m_fileCount);
        QCOMPARE(gallery()->notInStowenCount(), m_fileCount);
        QTest::qWait(400); // thumbnails
        shoot(QStringLiteral("device_before"));

        gallery()->selectAllNew();
        QTRY_VERIFY(find(QStringLiteral("localSelectionBar")));
        QCOMPARE(gallery()->selectedCount(), m_fileCount);
        auto* bar = find(QStringLiteral("localSelectionBar"));
        // The conversion gives null if the property is missing or has another type, hence the
        // check that follows.
        auto* destinations = bar->property("destinations").value<LocalSelectionBarState*>();
        QVERIFY(destinations);
        // The personal album made on the server.
        QTRY_VERIFY_WITH_TIMEOUT(destinations->entries()->count() > 2, 10000);
        int albumEntry = -1;
        // The lambda searches afresh at each poll, because albums may still be arriving. An empty
        // targetContext tells a personal album from one in a family, where an id alone might not.
        QTRY_VERIFY_WITH_TIMEOUT(
            ([&] {
                for (int i = 0; i < destinations->entries()->count(); ++i)
                    if (destinations->entries()->get(i).value(QStringLiteral("albumId")).toLongLong() ==
                            albumId &&
                        destinations->entries()
                            ->get(i)
                            .value(QStringLiteral("targetContext"))
                            .toString()
                            .isEmpty())
                        albumEntry = i;
                // -1 means not found yet. Index 0 isn't accepted either, as the menu opens with a
                // header.
                return albumEntry > 0;
            }()),
            10000);
        auto* destinationButton = find(QStringLiteral("localDestinationButton"));
        QVERIFY(destinationButton);
        // Mouse events take window coordinates, so the middle of the button is mapped to the scene
        // first.
        QTest::mouseClick(
            m_window, Qt::LeftButton, {},
            destinationButton
                ->mapToScene(QPointF(destinationButton->width() / 2, destinationButton->height() / 2))
                .toPoint());
        QTest::qWait(300);
        shoot(QStringLiteral("device_destination_menu"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        // The menu was opened for its picture and closed with Escape. The choice itself is made on
        // the state object, by index.
        destinations->choose(albumEntry);
        QCOMPARE(destinations->label(), QStringLiteral("Summer 2025"));
        QTest::qWait(300);
        shoot(QStringLiteral("device_selected"));
        gallery()->setListMode(false);
        QTRY_VERIFY(find(QStringLiteral("localFileGrid")));
        QTest::qWait(300);
        shoot(QStringLiteral("device_grid"));
        gallery()->setListMode(true);

        auto& store = m_standin->server.state<StandinSyncStore>();
        auto* sendButton = find(QStringLiteral("localSendButton"));
        QVERIFY(sendButton);
        QVERIFY(sendButton->isEnabled());
        // Worked out once and used for both sends. The second click therefore needs the quota
        // dialog gone and the button in its old place.
        const QPoint centre =
            sendButton->mapToScene(QPointF(sendButton->width() / 2, sendButton->height() / 2)).toPoint();

        // Over quota: the dialog shows, nothing is queued, the selection stays.
        store.quotaBytes.insert(m_standin->accountId, 10 * 1024 * 1024);
        // The limit just set is 10,485,760 bytes, while the video alone has at least 41,943,040,
        // so this send has to be refused.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre);
        QTRY_VERIFY_WITH_TIMEOUT(
            find(QStringLiteral("localQuotaDialog")) || find(QStringLiteral("localQuotaMessage")), 10000);
        QTest::qWait(300);
        shoot(QStringLiteral("device_quota"));
        auto* cancel = find(QStringLiteral("localQuotaCancel"));
        QVERIFY(cancel);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)).toPoint());
        QTRY_VERIFY(!find(QStringLiteral("localQuotaMessage")));
        QCOMPARE(gallery()->selectedCount(), m_fileCount);
        QVERIFY(!gallery()->sending());
        QVERIFY(store.media.isEmpty());
        QVERIFY(gallery()->notInStowenCount() == m_fileCount);
        // Without this the second click would meet the same refusal.
        store.quotaBytes.remove(m_standin->accountId);

        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre);
        QTRY_VERIFY_WITH_TIMEOUT(SyncBloc::create(nullptr, nullptr)->running(), 10000);
        // Queued files are locked at once: the selection empties and the panel shows the pass.
        QTRY_VERIFY_WITH_TIMEOUT(gallery()->selectedCount() < m_fileCount, 10000);
        // The panel can exist before it has been laid out, so its height is awaited as well.
        QTRY_VERIFY(find(QStringLiteral("syncProgressPanel")) &&
                    find(QStringLiteral("syncProgressPanel"))->height() > 20);
        QTest::qWait(300);
        shoot(QStringLiteral("device_during"));

        // The event loop runs while this waits, which lets the client and the in-process server
        // both make progress.
        QTRY_COMPARE_WITH_TIMEOUT(store.media.size(), m_fileCount, 120000);
        for (const auto& media : store.media)
            QCOMPARE(media.albumId, std::optional<qint64>(albumId));
        // Seven equal strings. Comparing whole lists checks the number of rows together with their
        // states.
        const QStringList inStowen(m_fileCount, QStringLiteral("IN STOWEN"));
        QTRY_COMPARE_WITH_TIMEOUT(statuses(), inStowen, 20000);
        QCOMPARE(gallery()->notInStowenCount(), 0);
        QVERIFY(!gallery()->selectionMode());
        // The last file reaches the server before the pass has ended, so the end is awaited before
        // the application is closed.
        QTRY_VERIFY(!SyncBloc::create(nullptr, nullptr)->running());
        QTest::qWait(300);
        shoot(QStringLiteral("device_after"));

        // Restart: new services, engine and views on the same database file and secure store.
        closeApp();
        fillLocator();
        openGallery();
        // The new start may have opened another folder by itself; the folder is selected only when
        // it isn't the current one.
        if (gallery()->selectedPath() != m_folder)
            gallery()->selectFolder(m_folder);
        QTRY_VERIFY_WITH_TIMEOUT(gallery()->mediaLoaded() && gallery()->selectedPath() == m_folder, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(statuses(), inStowen, 10000);
        QCOMPARE(gallery()->notInStowenCount(), 0);
        QCOMPARE(store.media.size(), m_fileCount); // nothing sent twice
        QTest::qWait(300);
        shoot(QStringLiteral("device_after_restart"));
    }
};

QTEST_MAIN(TestDeviceGalleryE2e)
#include "tst_device_gallery_e2e.moc"
