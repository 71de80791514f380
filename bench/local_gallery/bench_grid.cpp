// bench_grid: the desktop device gallery's day grid over a folder of 1,000 photos and 50 clips,
// scrolled from top to bottom one step per frame while thumbnails load through the shared cache.
// Prints the frame times, the resident memory after the scroll and the cache's bytes. Run under a
// display: xvfb-run -a -s "-screen 0 1440x900x24" bench_grid [photos] [clips] [pixels per frame]
// Two references of the same size, each a plain Flickable in the grid's place scrolled at the same
// pace in a child process before and after the run (both runs' frames pooled):
// - the bare window (`reference=`, `ratio=`; bare_window.h): coloured rectangles in rows, no images,
//   no model; the memory lines are set against its resident memory;
// - the same-pictures window (`ratio_pictures=`; pictures_window.h): one Image per cell at the
//   cells' sizes and places (day headers as gaps), showing the folder's own photos (and one frame of
//   the clip for each clip) decoded at the size the grid decodes them, no model, borders, badges or
//   text: what any client pays to show those pictures.
#include "bare_window.h"
#include "pictures_window.h"
#include "frame_stats.h"
#include "home_test_support.h"
#include "event_wait.h"
#include "process_memory.h"
#include "scroll_script.h"

#include "app_entry.h"
#include "core/widgets/variant_rows_model.h"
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
#include <QImageReader>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdio>

namespace {
const char* kWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
    "ApplicationWindow { width: 1440; height: 900; visible: true; color: Theme.colors.background\n"
    "  HomePage { anchors.fill: parent } }\n";

// The box the grid's tiles decode their thumbnails within.
constexpr int kDecodeBox = 200;

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}

template <typename T> T* findObject(QQuickWindow* window) {
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    for (auto* item : items)
        if (auto* found = item->findChild<T*>())
            return found;
    return nullptr;
}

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
    for (int i = 0; i < photos; ++i)
        QFile::copy(folder + QStringLiteral("/base_%1.jpg").arg(i % colours.size()),
                    folder + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    for (int i = 0; i < clips; ++i)
        QFile::copy(folder + "/base_clip.mp4",
                    folder + QStringLiteral("/VID_%1.mp4").arg(i, 3, 10, QLatin1Char('0')));
    for (int i = 0; i < colours.size(); ++i)
        QFile::remove(folder + QStringLiteral("/base_%1.jpg").arg(i));
    QFile::remove(folder + "/base_clip.mp4");
    return true;
}
// The grid as the pictures window draws it: day headers as gaps, cells of `cell` from 16 px, 2 px
// apart, each showing its own file (a clip its still) decoded within the grid's decode box.
PicturesLayout gridPictures(const VariantRowsModel& rows, double cell, double headerHeight, double footer,
                            const QString& clipStill) {
    PicturesLayout layout;
    QHash<QString, qint32> fileIndex;
    const QSize still = QImageReader(clipStill).size();
    double y = 0;
    for (const QVariantMap& row : rows.rows()) {
        if (row.value(QStringLiteral("isHeader")).toBool()) {
            y += headerHeight;
            continue;
        }
        const QVariantList cells = row.value(QStringLiteral("cells")).toList();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QVariantMap tile = cells.at(i).toMap();
            const bool video = tile.value(QStringLiteral("isVideo")).toBool();
            const QString file = video ? clipStill : tile.value(QStringLiteral("path")).toString();
            auto found = fileIndex.constFind(file);
            if (found == fileIndex.cend()) {
                found = fileIndex.insert(file, qint32(layout.files.size()));
                layout.files.append(file);
                const QSize size = video ? still : QImageReader(file).size();
                layout.decodeSizes.append(size.scaled(kDecodeBox, kDecodeBox, Qt::KeepAspectRatio));
            }
            layout.tiles.append(PictureTile{QRectF(16 + i * (cell + 2), y, cell, cell), found.value()});
        }
        y += cell + 2;
    }
    layout.contentHeight = y + footer;
    return layout;
}
} // namespace

int main(int argc, char** argv) {
    if (const auto served = serveBareWindowIfAsked(argc, argv))
        return *served;
    if (const auto served = servePicturesWindowIfAsked(argc, argv))
        return *served;
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;qt.*=false");
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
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
    waitFor([&] { return cache->loadsRunning() == 0 && cache->loadsQueued() == 0; }, 60000);
    const QRectF gridArea = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
    const double gridHeight = grid->property("contentHeight").toDouble();
    const BareScript bareScript{0, std::max(1, int(gridHeight / step)), step};
    // One still of the clip, made as its thumbnail would be, for the pictures window's clip cells.
    const QString clipStill = home.filePath(QStringLiteral("clip_still.jpg"));
    QString firstClip;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("VID_*.mp4")}))
        firstClip = firstClip.isEmpty() ? QDir(folder).filePath(name) : firstClip;
    if (!firstClip.isEmpty() &&
        !run("ffmpeg", {"-loglevel", "error", "-y", "-i", firstClip, "-frames:v", "1", "-q:v", "3", clipStill}))
        return 1;
    auto* gridRows = grid->property("model").value<VariantRowsModel*>();
    if (!gridRows)
        return 1;
    const double cellSize = grid->property("cellSize").toDouble();
    const PicturesLayout pictures = gridPictures(*gridRows, cellSize, 40, 24, clipStill);
    std::fprintf(stderr, "reference runs before (%lld pictures, %lld tiles, content %.0f against %.0f)\n",
                 (long long)pictures.files.size(), (long long)pictures.tiles.size(), pictures.contentHeight,
                 gridHeight);
    const BareReference bareBefore = measureBareWindow(window->size(), gridArea, gridHeight, bareScript);
    const BareReference picturesBefore = measurePicturesWindow(window->size(), gridArea, pictures, bareScript);

    QList<double> frames;
    QList<qint64> frameEnds;
    const bool logFrames = frameLogWanted();
    QElapsedTimer clock;
    qint64 last = -1;
    bool done = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) {
            frames.append((now - last) / 1e6);
            if (logFrames)
                frameEnds.append(monotonicNanoseconds());
        }
        last = now;
        if (grid->property("atYEnd").toBool()) {
            done = true;
            return;
        }
        const double y = grid->property("contentY").toDouble() + step;
        QMetaObject::invokeMethod(
            window, [grid, y] { grid->setProperty("contentY", y); }, Qt::QueuedConnection);
        window->requestUpdate();
    });
    clock.start();
    window->requestUpdate();
    waitFor([&] { return done; }, 600000);
    appendFrameLog(frameEnds, frames);
    // Let the last loads land before measuring the cache.
    waitFor([&] { return cache->loadsRunning() == 0 && cache->loadsQueued() == 0; }, 60000);
    const double rss = residentMegabytes();
    saveMemoryMap("grid");
    const BareReference bare =
        pooledReference({bareBefore, measureBareWindow(window->size(), gridArea, gridHeight, bareScript)});
    const BareReference same = pooledReference(
        {picturesBefore, measurePicturesWindow(window->size(), gridArea, pictures, bareScript)});
    const FrameStats stats = FrameStats::of(frames);
    std::printf("frames=%lld photos=%d clips=%d step_px=%.0f reached_end=%s loads=%d entries=%d\n",
                (long long)frames.size(), photos, clips, step, done ? "yes" : "no", cache->loadsStarted(),
                cache->entryCount());
    std::printf("frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", stats.median, stats.p90, stats.p99, stats.max);
    std::printf("bare_frame_ms p50=%.2f p99=%.2f rss=%.1f\n", bare.frames.median, bare.frames.p99, bare.rssMb);
    std::printf("pictures_frame_ms p50=%.2f p99=%.2f rss=%.1f\n", same.frames.median, same.frames.p99, same.rssMb);
    std::printf("RESULT name=local_grid_frame_median value=%.2f unit=ms reference=%.2f ratio=%.2f pictures=%.2f "
                "ratio_pictures=%.2f\n",
                stats.median, bare.frames.median, ratioTo(stats.median, bare.frames.median), same.frames.median,
                ratioTo(stats.median, same.frames.median));
    std::printf("RESULT name=local_grid_frame_p99 value=%.2f unit=ms reference=%.2f ratio=%.2f pictures=%.2f "
                "ratio_pictures=%.2f\n",
                stats.p99, bare.frames.p99, ratioTo(stats.p99, bare.frames.p99), same.frames.p99,
                ratioTo(stats.p99, same.frames.p99));
    std::printf("RESULT name=local_grid_rss value=%.1f unit=MB\n", rss);
    std::printf("RESULT name=local_grid_rss_over_bare value=%.1f unit=MB reference=%.1f\n", rss - bare.rssMb,
                bare.rssMb);
    std::printf("RESULT name=local_grid_rss_over_pictures value=%.1f unit=MB reference=%.1f\n", rss - same.rssMb,
                same.rssMb);
    std::printf("RESULT name=local_thumbnail_cache_bytes value=%lld unit=B\n", (long long)cache->bytesUsed());
    std::fflush(stdout);
    return done ? 0 : 2;
}
