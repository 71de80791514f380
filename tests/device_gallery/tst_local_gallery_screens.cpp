// The device gallery's screens under a display, driven as a user would, against the in-process
// stand-in: the section laid out narrow (this desktop's source lists no albums; a source that lists
// real temporary folders as albums walks album list → album → select → Send → the server), and at
// 1440 × 900 the desktop grid's tiles and the local viewer (photos, zoom, a clip on real libmpv), and
// a phone's HEIC edited in the viewer into a full-size JPEG that keeps its date, camera and place.
// With QUILLANE_SHOTS_DIR set it saves pictures.
#include "../home/home_test_support.h"

#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/platform/dialogs_service.h"
#include "core/platform/linux/quick_dialogs_service.h"
#include "core/services/app_logger.h"
#include "data/local_gallery/desktop_file_gallery_service.h"
#include "data/local_gallery/media_metadata_reader.h"
#include "data/local_gallery/video_frame_extractor.h"
#include "data/sync/database/app_database.h"
#include "domain/local_gallery/device_gallery_service.h"
#include "fake_platform_services.h"
#include "heic_fixture.h"
#include "pages_at_rest.h"
#include "presentation/albums/upload_to_album_sheet_cubit.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/local_gallery/local_gallery_desktop_controller.h"
#include "presentation/local_gallery/local_gallery_page_controller.h"
#include "presentation/local_gallery/local_viewer_controller.h"
#include "presentation/local_gallery/local_viewer_video_state.h"
#include "presentation/photo_editor/photo_editor_bloc.h"
#include "standin_sync.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

namespace {
// True only when the program starts, ends within 120 seconds, does not crash and returns 0. A
// program that is missing or too slow gives false, so the caller's QVERIFY stops there and not
// later on an absent fixture.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Walks the visual tree depth first, a parent before its children. Hidden items are included and
// `out` is appended to, not cleared, so callers pass an empty list and test visibility themselves.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}

// The desktop file service, with the folders given listed as albums: what a phone's source answers.
class AlbumFolderSource : public IDeviceGalleryService {
public:
    // The file calls are passed on to `files`; only the album list, the permission and the
    // settings call are answered here.
    AlbumFolderSource(std::shared_ptr<IDeviceGalleryService> files, QStringList folders)
        : m_files(std::move(files))
        , m_folders(std::move(folders)) {}
    QCoro::Task<LocalMediaListing> fetchMediaFiles(QString folder) override {
        return m_files->fetchMediaFiles(folder);
    }
    QCoro::Task<std::optional<QByteArray>> loadThumbnail(QString path) override {
        return m_files->loadThumbnail(path);
    }
    QCoro::Task<std::optional<QByteArray>> loadPreview(QString path) override {
        return m_files->loadPreview(path);
    }
    QCoro::Task<std::optional<QFileInfo>> loadFile(QString path) override { return m_files->loadFile(path); }
    QCoro::Task<std::optional<QString>> saveEditedImage(QByteArray bytes, QString source,
                                                        QString name) override {
        return m_files->saveEditedImage(std::move(bytes), std::move(source), std::move(name));
    }
    QCoro::Task<QList<LocalMediaFileEntity>> fetchMediaCreatedAfter(QDateTime after, int max) override {
        return m_files->fetchMediaCreatedAfter(after, max);
    }
    // Lists the folders afresh at each call, in the order given. An album's id is its full path
    // and its title the last part of it.
    QCoro::Task<QList<LocalAlbumEntity>> fetchAlbums() override {
        QList<LocalAlbumEntity> albums;
        for (const auto& folder : m_folders) {
            // Plain files sorted by name, subfolders left out. The Trip folder gives seven
            // entries, IMG_1001.jpg to IMG_1006.jpg and VID_2001.mp4, so its count is 7 and its
            // cover IMG_1001.jpg. An empty folder gets the count 0 and an empty cover path.
            const auto entries = QDir(folder).entryList(QDir::Files, QDir::Name);
            albums << LocalAlbumEntity{folder, QFileInfo(folder).fileName(), static_cast<int>(entries.size()),
                                       entries.isEmpty() ? QString()
                                                         : folder + QLatin1Char('/') + entries.first()};
        }
        co_return albums;
    }
    // Granted without asking, so no permission prompt stands between the test and the album list.
    QCoro::Task<PermissionStatusType> requestPermission() override {
        co_return PermissionStatusType::granted;
    }
    QCoro::Task<void> openSettings() override { co_return; }

private:
    std::shared_ptr<IDeviceGalleryService> m_files;
    QStringList m_folders;
};
} // namespace

// One temporary home and its fixtures serve the whole run, while the server, services, engine and
// window are built anew for each test. A test calls signIn(), registers any service of its own,
// then opens a window; cleanup() takes it all down. The slots run in the order they are declared.
class TestLocalGalleryScreens : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Set once in initTestCase(): the folder of photos, with the clip as its last file by name.
    QString m_folder;
    QString m_clip;
    std::unique_ptr<SignedInStandin> m_standin;
    // Owns the window that m_window points to; the pointer is good only as long as this engine
    // lives.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    // Kept across tests and registered again by each signIn(). Its `folder` is what a folder
    // choice answers, so a test that changes it changes the answer for the tests after it.
    std::shared_ptr<FakeDialogs> m_dialogs = std::make_shared<FakeDialogs>();
    // Must match the number of colours in initTestCase(). Tile and row checks expect this plus one
    // for the clip, so 7.
    int m_photoCount = 6;

    // Returns the first match in tree order. isVisible() is also false below a hidden parent, so
    // an item on a hidden page is not found, but one scrolled out of view still is.
    QQuickItem* find(const QString& name) {
        QList<QQuickItem*> items;
        collect(m_window->contentItem(), items);
        for (auto* item : items)
            if (item->objectName() == name && item->isVisible())
                return item;
        // Null is an ordinary answer: waits poll for it to come or go. Where an item appears late,
        // wait for it before reading its properties.
        return nullptr;
    }
    // The result is in tree order, which need not be the order on screen.
    QList<QQuickItem*> findAll(const QString& name) {
        QList<QQuickItem*> items, out;
        collect(m_window->contentItem(), items);
        for (auto* item : items)
            if (item->objectName() == name && item->isVisible())
                out << item;
        return out;
    }
    // Objects under the window's items, pages of the navigator included (they have no QObject parent).
    template <typename T> T* findObject() {
        // Starts a search of the QObject children from each visual item, since a search from the
        // window alone would miss the navigator's pages. Visibility is not asked, so null means
        // that no page in the tree holds such an object any more, which is how the tests see a
        // viewer close.
        QList<QQuickItem*> items;
        collect(m_window->contentItem(), items);
        for (auto* item : items)
            if (auto* found = item->findChild<T*>())
                return found;
        return nullptr;
    }
    template <typename T> QList<T*> findObjects() {
        QList<QQuickItem*> items;
        collect(m_window->contentItem(), items);
        // An object deep in the tree is found again from each item above it; the set keeps one of
        // each. The order of the result is therefore unspecified.
        QSet<T*> out;
        for (auto* item : items)
            for (auto* found : item->findChildren<T*>())
                out.insert(found);
        return out.values();
    }
    // The navigator's push or pop has ended.
    void settled() { QTRY_VERIFY(!find(QStringLiteral("appNavigator"))->property("busy").toBool()); }
    // Tiles are matched by the path in their `file` map, so a test need not know where the grid
    // puts a file. Null when no visible tile has it.
    QQuickItem* tileOf(const QString& path) {
        for (auto* t : findAll(QStringLiteral("gridTile")))
            if (t->property("file").toMap().value("path").toString() == path)
                return t;
        return nullptr;
    }
    // Presses at the item's centre in window coordinates, so whatever lies on top there gets the
    // click. A null item fails the test, but QVERIFY returns from this helper only.
    void click(QQuickItem* item) {
        QVERIFY(item);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void shoot(const QString& name) {
        // Without the variable the function returns before its wait and the grab. No step may lean
        // on the delay here, since an ordinary run does not have it.
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QTest::qWait(350); // thumbnails decode, animations settle
        QDir().mkpath(dir);
        QVERIFY(m_window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // Tests that change the theme go back to light once their pictures are taken.
    void setTheme(const QString& id) { ThemeSettings::create(nullptr, nullptr)->choose(id); }

    // Comes before load() in each test, so the server, the database and the dialogs are in place
    // when the QML is created. Services a test registers itself go between the two.
    void signIn() {
        m_standin = std::make_unique<SignedInStandin>();
        QVERIFY(m_standin->start());
        // The database file carries the test function's name, so no test starts with rows another
        // one left in the shared home.
        sl().registerSingleton<AppDatabase>(std::make_shared<AppDatabase>(
            m_home.filePath(QLatin1String(QTest::currentTestFunction()) + QStringLiteral(".sqlite"))));
        sl().registerSingleton<IDialogsService>(m_dialogs);
    }
    void load(const QByteArray& qml) {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // The engine must be configured before loadData(), which creates the window at once. A QML
        // error leaves the list of root objects empty, which the check below catches.
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(qml);
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        // Mouse events and grabWindow() need a window that is really on the display.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    // The order matters: the engine goes first, with the QML objects and controllers that may
    // still use the services, then the service locator, and the server last.
    void closeAll() {
        m_engine.reset();
        m_window = nullptr;
        sl().reset();
        m_standin.reset();
    }
    // A window with the section alone, without the navigator. The width picks the layout: 640
    // gives the narrow page, and the first test sees the desktop view at 1000.
    static QByteArray sectionWindow(int width) {
        return "import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
               "ApplicationWindow { width: " +
               QByteArray::number(width) +
               "; height: 860; visible: true; color: Theme.colors.background\n"
               "  LocalGallerySection { anchors.fill: parent }\n"
               "  AppNoticeHost { objectName: \"noticeHost\" } }\n";
    }
    // A plain findChild() is enough in these windows, as the section is declared in the window
    // itself and not pushed as a page.
    LocalGalleryPageController* page() { return m_window->findChild<LocalGalleryPageController*>(); }
    // The application's navigator on the home at its desktop size, its device gallery section chosen.
    LocalGalleryDesktopController* openDesktopGallery() {
        load("import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
             "ApplicationWindow { width: 1440; height: 900; visible: true; color: Theme.colors.background\n"
             "  AppNavigator { id: nav; objectName: \"appNavigator\"; anchors.fill: parent\n"
             "    Component.onCompleted: start(\"/home-view\") }\n"
             "  AppNoticeHost { objectName: \"noticeHost\" } }\n");
        // qWaitFor() is used because the QTRY macros return without a value, which a function
        // returning a pointer cannot do. The menu must be initialized before a section is chosen;
        // after 20 seconds the caller gets null.
        if (!QTest::qWaitFor(
                [this] { return findObject<HomeMenuBloc>() && findObject<HomeMenuBloc>()->initialized(); },
                20000))
            return nullptr;
        findObject<HomeMenuBloc>()->changeSelectMenu(1);
        // The wait's own result can be dropped: on a timeout `gallery` is still null, and the
        // callers check for that.
        LocalGalleryDesktopController* gallery = nullptr;
        (void)QTest::qWaitFor([&] { return (gallery = findObject<LocalGalleryDesktopController>()) != nullptr; });
        return gallery;
    }
    // The same, showing `folder` (chosen through the suite's dialogs) in the grid.
    LocalGalleryDesktopController* openDesktopGallery(const QString& folder) {
        LocalGalleryDesktopController* gallery = openDesktopGallery();
        if (!gallery)
            return nullptr;
        // This answer stays in the shared dialogs after the test. The HEIC test is the only user
        // and runs last; a test added after it has to set the folder again.
        m_dialogs->folder = folder;
        gallery->chooseFolder(find(QStringLiteral("localChooseFolder")));
        // Both conditions are needed: a finished listing counts only when it is the listing of
        // this folder.
        if (!QTest::qWaitFor([&] { return gallery->mediaLoaded() && gallery->selectedPath() == folder; },
                             20000))
            return nullptr;
        gallery->setListMode(false);
        return gallery;
    }
    // Reads a tag with exiftool, a reader independent of the application's own. `-s3` prints the
    // bare value and `-n` keeps it numeric, so a latitude comes as 48.858… and not as degrees and
    // minutes. If exiftool cannot run, the result is empty and the comparison fails.
    static QString tag(const QString& path, const QString& name) {
        QProcess p;
        p.start(QStringLiteral("exiftool"),
                {QStringLiteral("-s3"), QStringLiteral("-n"), QLatin1Char('-') + name, path});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

public:
    // The video surface draws through OpenGL.
    static void initMain() { QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL); }

private slots:
    void initTestCase() {
        // libmpv refuses to start unless numbers use the C locale, and on Unix the Qt application
        // object takes the locale from the environment. So this is set here, after that object
        // exists.
        std::setlocale(LC_NUMERIC, "C");
        // A skip in initTestCase() skips the whole suite, as its tests share these fixtures.
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ImageMagick and ffmpeg make the fixtures");
        // Folders derived from HOME, such as Pictures, now fall inside the temporary directory and
        // not in the user's own home.
        qputenv("HOME", m_home.path().toUtf8());
        m_folder = m_home.filePath(QStringLiteral("Trip"));
        QDir().mkpath(m_folder);
        const QStringList colours{"tomato", "gold", "teal", "orchid", "steelblue", "seagreen"};
        // The second point of the circle moves down by 30 pixels a photo, so the radius shrinks
        // from 600 − 420 = 180 for IMG_1001 to 600 − 570 = 30 for IMG_1006. Colour and disc tell
        // the photos apart in the saved pictures.
        for (int i = 0; i < colours.size(); ++i)
            QVERIFY(
                run("convert", {"-size", "1600x1200", QStringLiteral("gradient:%1-black").arg(colours.at(i)),
                                "+noise", "Gaussian", "-fill", "white", "-draw",
                                QStringLiteral("circle 800,600 800,%1").arg(420 + 30 * i), "-quality", "90",
                                m_folder + QStringLiteral("/IMG_%1.jpg").arg(1001 + i)}));
        m_clip = m_folder + QStringLiteral("/VID_2001.mp4");
        // Six seconds at 25 frames a second make 150 frames. The length matters later: the tile
        // must read 0:06 and the seek is measured against it.
        QVERIFY(run("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=1280x720:r=25",
                               "-t", "6", "-pix_fmt", "yuv420p", m_clip}));
        m_dialogs->folder = m_folder;
    }
    // Qt Test calls this after each test function, a failed or skipped one too, so a test may
    // return early without leaving a window or server behind.
    void cleanup() { closeAll(); }

    // Uses the source the application sets up by itself; no gallery service is registered here.
    void narrowSectionOnThisDesktopListsNoAlbums() {
        signIn();
        load(sectionWindow(640));
        QTRY_VERIFY(find(QStringLiteral("localGalleryPage")));
        // The two layouts exclude each other: when one shows, the other must not be visible.
        QVERIFY(!find(QStringLiteral("localGalleryDesktopView")));
        QTRY_VERIFY(find(QStringLiteral("localGalleryAlbumsEmpty")));
        QCOMPARE(find(QStringLiteral("appBarSubtitle"))->property("text").toString(),
                 QStringLiteral("0 ITEMS"));
        QCOMPARE(find(QStringLiteral("appBarTitle"))->property("text").toString(),
                 QStringLiteral("My files"));
        shoot(QStringLiteral("narrow_album_list_empty"));
        // The help button explains the sync mark under a round spotlight.
        QQuickItem* help = find(QStringLiteral("appBarHelp"));
        QVERIFY(help);
        QCOMPARE(help->width(), 34.0);
        click(help);
        QTRY_VERIFY(find(QStringLiteral("coachMarkLayer")));
        QCOMPARE(find(QStringLiteral("coachMarkTitle"))->property("text").toString(),
                 QStringLiteral("Backup"));
        QVERIFY(find(QStringLiteral("coachMarkBody"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("This mark shows your backup status.")));
        const QVariantMap step = find(QStringLiteral("coachMarkLayer"))->property("step").toMap();
        QVERIFY(step.value(QStringLiteral("circular")).toBool());
        QQuickItem* indicator = find(QStringLiteral("appBarSyncIndicator"));
        // The spotlight must frame the sync mark exactly, in scene coordinates, though it was
        // opened from the help button.
        QCOMPARE(step.value(QStringLiteral("rect")).toRectF(),
                 indicator->mapRectToScene(QRectF(0, 0, indicator->width(), indicator->height())));
        shoot(QStringLiteral("narrow_album_list_help"));
        // The tour has a single step, so Next closes it.
        click(find(QStringLiteral("coachMarkNext")));
        QTRY_VERIFY(!find(QStringLiteral("coachMarkLayer")));
        // Laid out wide again, the section shows the desktop view.
        m_window->setWidth(1000);
        QTRY_VERIFY(find(QStringLiteral("localGalleryDesktopView")));
        QTRY_VERIFY(!find(QStringLiteral("localGalleryPage")));
    }

    void narrowAlbumRoadSendsTheFilesToTheServer() {
        signIn();
        auto files = std::make_shared<DesktopFileGalleryServiceImpl>(
            sl().get<IAppLogger>(), std::make_shared<FfmpegVideoFrameExtractor>());
        // Registered before the window loads, so the section takes this source from the start. The
        // files themselves still go through the real desktop service.
        sl().registerSingleton<IDeviceGalleryService>(
            std::make_shared<AlbumFolderSource>(files, QStringList{m_folder}));
        load(sectionWindow(640));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("albumListItem")), 10000);
        // The subtitle counts albums here, not files: one folder is listed, although it holds
        // seven files.
        QCOMPARE(find(QStringLiteral("appBarSubtitle"))->property("text").toString(),
                 QStringLiteral("1 ITEMS"));
        shoot(QStringLiteral("narrow_album_list"));
        // The cover keeps to the media radius: the rounded theme's corner shows the row, not the picture.
        setTheme(QStringLiteral("quillane"));
        QQuickItem* cover = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cover = find(QStringLiteral("thumbnailImage"))), 20000);
        QCOMPARE(cover->width(), 52.0);
        // Gives the theme change time to be drawn before the pixels are read.
        QTest::qWait(200);
        {
            // Item coordinates are used directly as pixels of the grab, which holds at a device
            // pixel ratio of 1.
            const QImage shot = m_window->grabWindow();
            const QPoint at = cover->mapToScene(QPointF(0, 0)).toPoint();
            // One pixel inside the cover's square, where a rounded corner has already cut the
            // picture away.
            const QColor corner = shot.pixelColor(at + QPoint(1, 1));
            const QColor beside = shot.pixelColor(at + QPoint(-3, 1));
            // The middle of the 52-pixel cover, surely picture.
            const QColor inside = shot.pixelColor(at + QPoint(26, 26));
            // Adds up the differences of the three channels and allows less than 24: 7 on each
            // gives 21 and passes, 8 on each gives 24 and does not.
            const auto near = [](const QColor& a, const QColor& b) {
                return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                           std::abs(a.blue() - b.blue()) <
                       24;
            };
            // Without this the corner check would prove nothing, as a cover in the row's own
            // colour would pass it too.
            QVERIFY(!near(inside, beside));
            QVERIFY2(near(corner, beside), qPrintable(corner.name() + QLatin1Char(' ') + beside.name()));
        }
        shoot(QStringLiteral("narrow_album_list_rounded"));
        setTheme(QStringLiteral("light"));

        click(find(QStringLiteral("albumListItem")));
        QTRY_VERIFY_WITH_TIMEOUT(page()->body() == QStringLiteral("album"), 20000);
        QTRY_VERIFY(find(QStringLiteral("localGalleryHint")));
        // Three columns is what the 640-pixel window gives.
        QCOMPARE(page()->gridColumnCount(), 3);
        QTRY_COMPARE(findAll(QStringLiteral("gridTile")).size(), m_photoCount + 1);
        shoot(QStringLiteral("narrow_album"));

        click(find(QStringLiteral("appBarSelect")));
        QTRY_VERIFY(page()->selectionMode());
        QVERIFY(!find(QStringLiteral("localGalleryHint")));
        // Nothing is chosen yet, so Send is there but disabled.
        QVERIFY(!find(QStringLiteral("appBarSend"))->isEnabled());
        // A toggled row is built anew: find the tiles again after each tap.
        const auto& albumFiles = page()->gallery()->state().media.files;
        // Takes the first three files in the listing's order, whatever they are. The count is
        // waited for after each tap, so the next tile is looked up only when the last tap has
        // taken effect.
        for (int i = 0; i < 3; ++i) {
            click(tileOf(albumFiles.at(i).path));
            QTRY_COMPARE(page()->selectedCount(), i + 1);
            QTest::qWait(50); // the rebuilt row's old tiles go
        }
        QTRY_COMPARE(page()->selectedCount(), 3);
        QVERIFY(find(QStringLiteral("appBarSend"))->isEnabled());
        QTRY_VERIFY(find(QStringLiteral("localSelectionBar")));
        QCOMPARE(find(QStringLiteral("selectionBarCount"))->property("text").toString(),
                 QStringLiteral("3 SELECTED"));
        shoot(QStringLiteral("narrow_grid_selection_light"));
        setTheme(QStringLiteral("dark"));
        shoot(QStringLiteral("narrow_grid_selection_dark"));
        setTheme(QStringLiteral("light"));

        click(find(QStringLiteral("appBarSend")));
        UploadToAlbumSheetCubit* sheet = nullptr;
        QTRY_VERIFY((sheet = m_window->findChild<UploadToAlbumSheetCubit*>()));
        // Both lists must be in before the step is read, since the sheet may open on the storage
        // step or go straight to the albums.
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->familiesLoading() && !sheet->personalAlbumsLoading(), 10000);
        shoot(QStringLiteral("narrow_send_sheet"));
        // The personal space without an album: through to the album step, then confirm.
        if (sheet->stepName() == QStringLiteral("storage"))
            click(find(QStringLiteral("continueButton")));
        QTRY_COMPARE(sheet->stepName(), QStringLiteral("album"));
        QTRY_VERIFY(find(QStringLiteral("confirmButton")));
        click(find(QStringLiteral("confirmButton")));

        // The server runs in this process, so the test reads its store directly: three files must
        // have arrived, not just been shown as sent.
        auto& store = m_standin->server.state<StandinSyncStore>();
        QTRY_COMPARE_WITH_TIMEOUT(store.media.size(), 3, 120000);
        // The three tiles turn to their badges and cannot be chosen again.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     // Counts in the grid's row model, not in the tiles, so
                                     // scrolling plays no part. A row without cells adds nothing.
                                     int stored = 0;
                                     for (const auto& row : page()->gridRows()->rows())
                                         for (const auto& cell : row.value("cells").toList())
                                             stored += cell.toMap().value("badge").toString() == "stored";
                                     return stored == 3;
                                 }()),
                                 30000);
        QTRY_VERIFY(!page()->selectionMode());
        QTRY_COMPARE(findAll(QStringLiteral("tileBadge")).size(), 3);
        shoot(QStringLiteral("narrow_grid_sent"));
        // Back: the album list, then nothing further inside the section.
        click(find(QStringLiteral("appBarBack")));
        QTRY_COMPARE(page()->body(), QStringLiteral("albums"));
    }

    // "Choose folder" through the real folder dialog: it shows over the device gallery, the user
    // goes to the folder of photos, chooses it, and its files are listed.
    void chooseFolderThroughTheRealDialog() {
        signIn();
        // Comes after signIn(), which registers the fake dialogs under the same interface; the
        // other way round the fake would answer.
        sl().registerSingleton<IDialogsService>(std::make_shared<QuickDialogsService>());
        LocalGalleryDesktopController* gallery = openDesktopGallery();
        QVERIFY(gallery);
        QTRY_VERIFY(!gallery->foldersCubit()->state().loading);
        // A click aims at where the item is now, so the pages must have stopped moving first.
        QVERIFY(pagesAtRest(m_window));
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // The temporary home starts without this folder, and the dialog is expected to open in it.
        QVERIFY(QDir().mkpath(pictures));
        click(find(QStringLiteral("localChooseFolder")));

        // A guarded pointer, as the dialog is deleted once it has answered; it then turns null,
        // which the wait further down relies on.
        QPointer<QObject> dialog;
        // The dialog is no visual item, so the walk looks at the plain QObject children of each
        // item and knows it by its class name.
        QTRY_VERIFY((dialog = [this]() -> QObject* {
                        QList<QQuickItem*> items;
                        collect(m_window->contentItem(), items);
                        for (auto* item : items)
                            for (QObject* child : item->children())
                                if (QByteArray(child->metaObject()->className()).contains("FolderDialog"))
                                    return child;
                        return nullptr;
                    }()) != nullptr);
        QTRY_VERIFY(dialog->property("visible").toBool());
        // It opens where photos live, not in the folder the program was started from.
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(pictures));
        // The user types the folder above the photos into the dialog's path field (Ctrl+L) and goes
        // there with Return.
        m_window->requestActivate();
        // Key presses reach the shortcut and the path field only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTest::qWait(200);
        QTest::keyClick(m_window, Qt::Key_L, Qt::ControlModifier);
        QQuickItem* pathField = nullptr;
        // The field is known by having the keyboard focus, which Ctrl+L gives it. inherits()
        // compares class names, so no private Qt header is needed.
        QTRY_VERIFY((pathField = [this]() -> QQuickItem* {
                        QList<QQuickItem*> items;
                        collect(m_window->contentItem(), items);
                        for (auto* item : items)
                            if (item->isVisible() && item->inherits("QQuickTextField") &&
                                item->hasActiveFocus())
                                return item;
                        return nullptr;
                    }()) != nullptr);
        // Emptied first, so the typed path stands alone and is not joined to the folder already
        // shown.
        pathField->setProperty("text", QString());
        // Typed key by key as a user would. toLatin1() limits this to Latin-1 characters, which
        // the temporary path must keep to.
        for (const QChar c : m_home.path())
            QTest::keyClick(m_window, c.toLatin1());
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(m_home.path()));
        QQuickItem* trip = nullptr;
        QTRY_VERIFY((trip = [this]() -> QQuickItem* {
                        QList<QQuickItem*> items;
                        collect(m_window->contentItem(), items);
                        for (auto* item : items)
                            if (item->objectName().startsWith(u"folderDialogDelegate") && item->isVisible() &&
                                item->property("fileName").toString() == QStringLiteral("Trip"))
                                return item;
                        return nullptr;
                    }()) != nullptr);
        // The list has just been filled again; a delegate still moving could slip from under the
        // click.
        QVERIFY(itemAtRest(trip));
        // A single click selects the folder without entering it, so selectedFolder changes.
        click(trip);
        QTRY_COMPARE(dialog->property("selectedFolder").toUrl(), QUrl::fromLocalFile(m_folder));
        QTest::qWait(300);
        shoot(QStringLiteral("desktop_folder_dialog"));
        QQuickItem* choose = nullptr;
        {
            // The loop does not stop at a match, so the last visible Open button in tree order is
            // taken.
            QList<QQuickItem*> items;
            collect(m_window->contentItem(), items);
            for (auto* item : items)
                if (item->isVisible() && item->inherits("QQuickAbstractButton") &&
                    item->property("text").toString() == QStringLiteral("Open"))
                    choose = item;
        }
        QVERIFY(choose);
        click(choose);
        QTRY_VERIFY_WITH_TIMEOUT(gallery->mediaLoaded() && gallery->selectedPath() == m_folder, 20000);
        QTRY_VERIFY(!dialog); // gone once answered
        // The list: one day header and a row per file of the folder.
        QTRY_VERIFY(find(QStringLiteral("localFileList")));
        int rows = 0;
        // Header rows are skipped, which leaves seven: six photos and the clip.
        for (const QVariantMap& row : gallery->listRows()->rows())
            rows += row.value(QStringLiteral("isHeader")).toBool() ? 0 : 1;
        QCOMPARE(rows, m_photoCount + 1);
        QCOMPARE(gallery->folderName(), QStringLiteral("Trip"));
        shoot(QStringLiteral("desktop_folder_chosen"));
    }

    void desktopGridAndViewer() {
        signIn();
        LocalGalleryDesktopController* gallery = openDesktopGallery();
        QVERIFY(gallery);
        // The fake dialogs answer with the Trip folder set in initTestCase().
        gallery->chooseFolder(find(QStringLiteral("localChooseFolder")));
        QTRY_VERIFY_WITH_TIMEOUT(gallery->mediaLoaded() && gallery->selectedPath() == m_folder, 20000);
        gallery->setListMode(false);
        QTRY_VERIFY(find(QStringLiteral("localFileGrid")));
        QTRY_COMPARE(findAll(QStringLiteral("gridTile")).size(), m_photoCount + 1);
        // Waits for pictures, not just tiles. The clip counts too, so a frame of it must have been
        // extracted.
        QTRY_VERIFY_WITH_TIMEOUT(findAll(QStringLiteral("thumbnailImage")).size() >= m_photoCount + 1, 20000);
        QCOMPARE(find(QStringLiteral("tileDuration"))->property("text").toString(), QStringLiteral("0:06"));
        shoot(QStringLiteral("desktop_grid_light"));
        setTheme(QStringLiteral("dark"));
        shoot(QStringLiteral("desktop_grid_dark"));
        setTheme(QStringLiteral("light"));

        // A photo from the grid: the viewer over the home, at that file of the folder (newest first).
        const auto& files = gallery->gallery()->state().media.files;
        // The photo chosen must have another photo right after it, so the later Right key lands on
        // a photo. With the clip at index 0 and the photos at 1 to 6, photoIndex becomes 1.
        int photoIndex = -1, clipIndex = -1;
        for (int i = 0; i < files.size(); ++i) {
            if (files.at(i).isVideo)
                clipIndex = i;
            else if (photoIndex < 0 && i + 1 < files.size() && !files.at(i + 1).isVideo)
                photoIndex = i;
        }
        QVERIFY(photoIndex >= 0 && clipIndex >= 0);
        click(tileOf(files.at(photoIndex).path));
        LocalViewerController* viewer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((viewer = findObject<LocalViewerController>()), 10000);
        QCOMPARE(viewer->currentIndex(), photoIndex);
        // The viewer holds the whole folder, the clip included, not just its photos.
        QCOMPARE(viewer->count(), m_photoCount + 1);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("viewerImage")) &&
                                     find(QStringLiteral("viewerImage"))->property("ready").toBool(),
                                 20000);
        QVERIFY(find(QStringLiteral("viewerEdit")));
        settled();
        shoot(QStringLiteral("viewer_photo"));

        // The wheel zooms at the pointer; paging is off meanwhile, the arrow keys do nothing.
        auto* zoom = find(QStringLiteral("viewerZoom"));
        // A point off the centre, 60% across and 40% down, so the zoom happens away from the
        // middle.
        const QPointF at = zoom->mapToScene(QPointF(zoom->width() * 0.6, zoom->height() * 0.4));
        for (int i = 0; i < 3; ++i) {
            // An angle delta of 120 is one notch of a wheel. sendEvent() delivers it at once, so
            // the notches cannot be merged in a queue.
            QWheelEvent wheel(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_window, &wheel);
        }
        QTRY_VERIFY(viewer->zoomed());
        QTest::keyClick(m_window, Qt::Key_Right);
        QCOMPARE(viewer->currentIndex(), photoIndex);
        shoot(QStringLiteral("viewer_zoomed"));
        // Twice as many notches out as in, so the photo surely gets back to its fitted size, where
        // paging works again.
        for (int i = 0; i < 6; ++i) {
            QWheelEvent wheel(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_window, &wheel);
        }
        QTRY_VERIFY(!viewer->zoomed());
        QTest::keyClick(m_window, Qt::Key_Right);
        QTRY_COMPARE(viewer->currentIndex(), photoIndex + 1);

        // Page on to the clip: it plays at once; a tap pauses it, the seek strip moves it.
        while (viewer->currentIndex() != clipIndex) {
            // The direction is worked out anew at each step, so the clip may lie on either side.
            // With the clip at 0 and the viewer at 2, two Left keys reach it. The pause lets one
            // page turn end before the next.
            QTest::keyClick(m_window, viewer->currentIndex() < clipIndex ? Qt::Key_Right : Qt::Key_Left);
            QTest::qWait(250);
        }
        // Editing is offered for photos only.
        QVERIFY(!find(QStringLiteral("viewerEdit")));
        LocalViewerVideoState* video = nullptr;
        // More than one page may have a video state, so the right one is picked by its path before
        // ready and playing are asked.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (auto* v : findObjects<LocalViewerVideoState>())
                                         if (v->path() == m_clip)
                                             video = v;
                                     return video && video->ready() && video->playing();
                                 }()),
                                 20000);
        click(find(QStringLiteral("viewerVideoSurface")));
        QTRY_VERIFY(!video->playing());
        QVERIFY(find(QStringLiteral("viewerPlayButton")));
        auto* seek = find(QStringLiteral("viewerSeekBar"));
        QVERIFY(seek);
        // Three quarters of a six-second clip is 4.5 seconds. The tolerance of 0.05 allows 0.3
        // seconds either way, as a seek need not land on the exact frame.
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          seek->mapToScene(QPointF(seek->width() * 0.75, seek->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(video->fraction() - 0.75) < 0.05, 10000);
        shoot(QStringLiteral("viewer_video"));
        click(find(QStringLiteral("viewerClose")));
        QTRY_VERIFY(!findObject<LocalViewerController>());

        // From the list: the same file list whatever the sort, at the row's file.
        gallery->setListMode(true);
        gallery->toggleSort(); // oldest first on screen
        QQuickItem* row = nullptr;
        // A list row carries its model as an object, unlike the tiles, whose `file` is a map;
        // hence the different lookup.
        QTRY_VERIFY(([&] {
            for (auto* r : findAll(QStringLiteral("localFileRow")))
                if (auto* model = r->property("row").value<QObject*>();
                    model && model->property("path").toString() == files.at(clipIndex).path)
                    row = r;
            return row != nullptr;
        }()));
        click(row);
        QTRY_VERIFY_WITH_TIMEOUT((viewer = findObject<LocalViewerController>()), 10000);
        // The index follows the listing, not the screen: the toggled sort moves the row but must
        // not change the viewer's order.
        QCOMPARE(viewer->currentIndex(), clipIndex);
        QCOMPARE(viewer->pages().first().toMap().value("path").toString(), files.first().path);
        settled();
        click(find(QStringLiteral("viewerClose")));
        QTRY_VERIFY(!findObject<LocalViewerController>());
    }

    void heicEditedInTheViewerKeepsItsSizeAndMetadata() {
        // The size is larger than a screen preview and serves as the measure for the saved file,
        // so an edit saved from a scaled picture would show.
        QImage picture(2400, 1600, QImage::Format_RGB32);
        picture.fill(QColor(200, 120, 60));
        // The painter is a temporary that ends with this statement, so the picture is free again
        // when it is encoded below.
        QPainter(&picture).fillRect(0, 0, 600, 400, QColor(40, 90, 200));
        const QByteArray bytes = heicWithExif(picture);
        if (bytes.isEmpty())
            QSKIP("no HEVC encoder in this machine's libheif");
        // A folder of its own keeps the file counts of Trip unchanged and gives a grid with one
        // tile.
        const QString folder = m_home.filePath(QStringLiteral("Phone"));
        QDir().mkpath(folder);
        QFile heic(folder + QStringLiteral("/IMG_3001.HEIC"));
        QVERIFY(heic.open(QIODevice::WriteOnly));
        heic.write(bytes);
        // Closed before the folder is listed, so the bytes are on disk and not still in the
        // buffer.
        heic.close();
        signIn();
        LocalGalleryDesktopController* gallery = openDesktopGallery(folder);
        QVERIFY(gallery);
        QTRY_COMPARE(findAll(QStringLiteral("gridTile")).size(), 1);
        click(findAll(QStringLiteral("gridTile")).first());
        QTRY_VERIFY_WITH_TIMEOUT(findObject<LocalViewerController>(), 10000);
        QVERIFY(pagesAtRest(m_window));
        QTRY_VERIFY(find(QStringLiteral("viewerEdit")));
        click(find(QStringLiteral("viewerEdit")));

        // The editor's page over the viewer, on the whole photo.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("photoEditorScreen")), 20000);
        QVERIFY(pagesAtRest(m_window));
        // The bloc is taken from the screen's property, so it is surely the one this page works
        // with.
        auto* bloc = find(QStringLiteral("photoEditorScreen"))->property("bloc").value<PhotoEditorBloc*>();
        QVERIFY(bloc);
        QCOMPARE(bloc->sourceSize(), QSize(2400, 1600));
        // A revision above 0 means that a first preview has been drawn, so the tools have a
        // picture to work on.
        QTRY_VERIFY(bloc->previewRevision() > 0);
        click(find(QStringLiteral("tool_filter")));
        QTRY_VERIFY(find(QStringLiteral("filter1")));
        click(find(QStringLiteral("filter1")));
        QTRY_COMPARE(bloc->filter(), 1);
        // Ends the filter tool only; the main Done below is what saves the picture and leaves the
        // editor.
        click(find(QStringLiteral("toolDone")));
        shoot(QStringLiteral("viewer_heic_editor"));
        click(find(QStringLiteral("mainDone")));

        // Saved beside the source at full size, with its date, camera and place.
        const QString saved = folder + QStringLiteral("/IMG_3001_edited.jpg");
        // The file can exist while it is still being written, so the viewer must also have
        // finished saving. The viewer is still alive below the editor, which is why it can be
        // asked here.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved) && !findObject<LocalViewerController>()->saving(),
                                 30000);
        QTRY_VERIFY(!find(QStringLiteral("photoEditorScreen")));
        QCOMPARE(MediaMetadataReader::imageDimensions(saved), std::optional<MediaDimensions>({2400, 1600}));
        // The fixture's capture date, not the time of saving.
        QCOMPARE(MediaMetadataReader::imageCaptureDate(saved),
                 std::optional<QDateTime>(QDateTime(QDate(2021, 7, 14), QTime(10, 20, 30))));
        QCOMPARE(tag(saved, QStringLiteral("Make")), QStringLiteral("Quillcam"));
        QCOMPARE(tag(saved, QStringLiteral("Model")), QStringLiteral("QC-1"));
        // Compared by prefix, since the coordinates are stored as fractions and their last digits
        // may differ after the copy.
        QVERIFY(tag(saved, QStringLiteral("GPSLatitude")).startsWith(QStringLiteral("48.858")));
        QVERIFY(tag(saved, QStringLiteral("GPSLongitude")).startsWith(QStringLiteral("2.294")));
        QVERIFY(pagesAtRest(m_window));
        shoot(QStringLiteral("viewer_heic_saved"));
    }
};

// The macro runs initMain() before it creates the application, so OpenGL is chosen before any
// window exists. The include below brings in the moc output that a Q_OBJECT class in a .cpp file
// needs.
QTEST_MAIN(TestLocalGalleryScreens)
#include "tst_local_gallery_screens.moc"
