// bench_grid: the desktop device gallery's day grid over a folder of 1,000 photos and 50 clips,
// scrolled from top to bottom one step per frame while thumbnails load through the shared cache.
// Prints the frame times, the resident memory after the scroll and the cache's bytes. Run under a
// display: xvfb-run -a -s "-screen 0 1440x900x24" bench_grid [photos] [clips] [pixels per frame]
// A bare window of the same size (bare_window.h), scrolled at the same pace in a child process before
// and after the run, is the reference of the frame times and of the resident memory.
#include "bare_window.h"
#include "frame_stats.h"
#include "home_test_support.h"
#include "event_wait.h"
#include "process_memory.h"

#include "app_entry.h"
#include "core/platform/dialogs_service.h"
#include "data/sync/database/app_database.h"
#include "fake_platform_services.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/local_gallery/local_gallery_desktop_controller.h"
#include "presentation/local_gallery/local_thumbnail_cache.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdio>

namespace {
// Builds a media folder, opens the app's home page and times a scroll through the day grid. main
// first lets a child process serve the bare window, then redirects HOME and registers the fake
// dialogs and the database before the page loads. It polls with waitFor for each object, since the
// pages come up through the event loop. The scroll then drives itself: a frame swap records an
// interval and queues the next step until the grid reports its end. The bare window is measured
// before and after, and both results are pooled.
const char* kWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
    "ApplicationWindow { width: 1440; height: 900; visible: true; color: Theme.colors.background\n"
    "  HomePage { anchors.fill: parent } }\n";

// False when the program cannot start, runs past five minutes, crashes or exits with a code other
// than 0. On a timeout the QProcess destructor kills it.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Appends the item before its children, so the searches below answer the first match in
// depth-first order.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}

// Blocs and controllers are not visual items, so childItems() alone would miss them; each item's
// QObject descendants are searched instead. Answers null while nothing matches, which lets callers
// poll it.
template <typename T> T* findObject(QQuickWindow* window) {
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    for (auto* item : items)
        if (auto* found = item->findChild<T*>())
            return found;
    return nullptr;
}

// isVisible() also takes the parents into account, so an item of that name inside a hidden page is
// passed over.
QQuickItem* findItem(QQuickWindow* window, const QString& name) {
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    for (auto* item : items)
        if (item->objectName() == name && item->isVisible())
            return item;
    return nullptr;
}

// Photos in eight colours and one short clip, copied to the counts asked for.
bool makeFolder(const QString& folder, int photos, int clips) {
    QDir().mkpath(folder);
    const QStringList colours{"tomato",    "gold",     "teal",   "orchid",
                              "steelblue", "seagreen", "sienna", "slategray"};
    for (int i = 0; i < colours.size(); ++i)
        if (!run("convert", {"-size", "1600x1200", QStringLiteral("gradient:%1-black").arg(colours.at(i)),
                             "-quality", "85", folder + QStringLiteral("/base_%1.jpg").arg(i)}))
            return false;
    if (!run("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=1280x720:r=25", "-t",
                        "2", "-pix_fmt", "yuv420p", folder + "/base_clip.mp4"}))
        return false;
    // The eight base pictures are used in turn: photo 9 copies base_1 (9 % 8) and becomes
    // IMG_00009.jpg.
    for (int i = 0; i < photos; ++i)
        QFile::copy(folder + QStringLiteral("/base_%1.jpg").arg(i % colours.size()),
                    folder + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    for (int i = 0; i < clips; ++i)
        QFile::copy(folder + "/base_clip.mp4",
                    folder + QStringLiteral("/VID_%1.mp4").arg(i, 3, 10, QLatin1Char('0')));
    // The sources must go, or the gallery would list nine files more than were asked for.
    for (int i = 0; i < colours.size(); ++i)
        QFile::remove(folder + QStringLiteral("/base_%1.jpg").arg(i));
    QFile::remove(folder + "/base_clip.mp4");
    return true;
}
} // namespace

int main(int argc, char** argv) {
    // Comes before any set-up, so a child started for the bare window does not build a folder or
    // open the gallery.
    if (const auto served = serveBareWindowIfAsked(argc, argv))
        return *served;
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;qt.*=false");
    // The basic loop draws on the GUI thread, so the frame handler below runs there too. Qt reads
    // the variable when the first window is set up, so it is set before that.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    // On Unix the application object adopts the environment's locale, which can turn the decimal
    // point in the printed figures into a comma. The reset therefore has to follow it.
    std::setlocale(LC_NUMERIC, "C");
    const int photos = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const int clips = argc > 2 ? QByteArray(argv[2]).toInt() : 50;
    const double step = argc > 3 ? QByteArray(argv[3]).toDouble() : 60.0;

    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    const QString folder = home.filePath(QStringLiteral("Bench"));
    if (!makeFolder(folder, photos, clips)) {
        std::fprintf(stderr, "cannot make the folder (ImageMagick and ffmpeg)\n");
        return 1;
    }
    SignedInStandin standin;
    if (!standin.start())
        return 1;
    auto dialogs = std::make_shared<FakeDialogs>();
    // The folder the fake dialog holds for chooseFolder() below, so no real dialog has to be
    // answered.
    dialogs->folder = folder;
    sl().registerSingleton<IDialogsService>(dialogs);
    sl().registerSingleton<AppDatabase>(std::make_shared<AppDatabase>(home.filePath("kestrine_sync.sqlite")));

    QQmlApplicationEngine engine;
    Quillane::configureEngine(engine);
    engine.loadData(kWindow);
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!waitFor(
            [&] {
                return findObject<HomeMenuBloc>(window) && findObject<HomeMenuBloc>(window)->initialized();
            },
            30000))
        return 1;
    // The menu entry is changed only once the bloc is initialized; the gallery controller is then
    // polled for.
    findObject<HomeMenuBloc>(window)->changeSelectMenu(1);
    LocalGalleryDesktopController* gallery = nullptr;
    if (!waitFor([&] { return (gallery = findObject<LocalGalleryDesktopController>(window)) != nullptr; },
                 10000))
        return 1;
    gallery->chooseFolder(findItem(window, QStringLiteral("localChooseFolder")));
    if (!waitFor([&] { return gallery->mediaLoaded(); }, 120000)) {
        std::fprintf(stderr, "folder not loaded\n");
        return 1;
    }
    gallery->setListMode(false);
    QQuickItem* grid = nullptr;
    if (!waitFor([&] { return (grid = findItem(window, QStringLiteral("localFileGrid"))) != nullptr; },
                 10000))
        return 1;
    auto cache = sl().get<LocalThumbnailCache>();
    // Lets the first screen's thumbnails finish, so that their loading does not compete with the
    // first bare measurement. After 60 s the run goes on regardless.
    waitFor([&] { return cache->loadsRunning() == 0 && cache->loadsQueued() == 0; }, 60000);
    const QRectF gridArea = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
    const double gridHeight = grid->property("contentHeight").toDouble();
    // One bare step for each grid step over the content height: 12,000 px at 60 px a frame gives
    // 200 frames. A content shorter than one step still gives one frame.
    const BareScript bareScript{0, std::max(1, int(gridHeight / step)), step};
    const BareReference bareBefore = measureBareWindow(window->size(), gridArea, gridHeight, bareScript);

    QList<double> frames;
    QElapsedTimer clock;
    // Below zero means no swap has been seen yet: the first swap only sets the mark, and the
    // second gives the first interval.
    qint64 last = -1;
    bool done = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            frames.append((now - last) / 1e6);
        last = now;
        if (grid->property("atYEnd").toBool()) {
            done = true;
            return;
        }
        // The next position is taken from the current one: 0, 60, 120 with the default step. The
        // change is queued so that it is applied after the swap handler has returned, not in the
        // middle of the render loop's work.
        const double y = grid->property("contentY").toDouble() + step;
        QMetaObject::invokeMethod(
            window, [grid, y] { grid->setProperty("contentY", y); }, Qt::QueuedConnection);
        window->requestUpdate();
    });
    clock.start();
    window->requestUpdate();
    // If the end is not reached in ten minutes, done stays false; the figures are still printed,
    // with reached_end=no.
    waitFor([&] { return done; }, 600000);
    // Let the last loads land before measuring the cache.
    waitFor([&] { return cache->loadsRunning() == 0 && cache->loadsQueued() == 0; }, 60000);
    // Read before the second bare measurement, while the window and its cache are still alive.
    const double rss = residentMegabytes();
    const BareReference bare =
        pooledReference({bareBefore, measureBareWindow(window->size(), gridArea, gridHeight, bareScript)});
    const FrameStats stats = FrameStats::of(frames);
    std::printf("frames=%lld photos=%d clips=%d step_px=%.0f reached_end=%s loads=%d entries=%d\n",
                (long long)frames.size(), photos, clips, step, done ? "yes" : "no", cache->loadsStarted(),
                cache->entryCount());
    std::printf("frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", stats.median, stats.p90, stats.p99, stats.max);
    std::printf("bare_frame_ms p50=%.2f p99=%.2f rss=%.1f\n", bare.frames.median, bare.frames.p99, bare.rssMb);
    std::printf("RESULT name=local_grid_frame_median value=%.2f unit=ms reference=%.2f ratio=%.2f\n", stats.median,
                bare.frames.median, ratioTo(stats.median, bare.frames.median));
    std::printf("RESULT name=local_grid_rss value=%.1f unit=MB\n", rss);
    std::printf("RESULT name=local_grid_rss_over_bare value=%.1f unit=MB reference=%.1f\n", rss - bare.rssMb,
                bare.rssMb);
    std::printf("RESULT name=local_thumbnail_cache_bytes value=%lld unit=B\n", (long long)cache->bytesUsed());
    std::fflush(stdout);
    // 0 when the grid was scrolled to its end, 2 when time ran out; a failed set-up has already
    // answered 1.
    return done ? 0 : 2;
}
