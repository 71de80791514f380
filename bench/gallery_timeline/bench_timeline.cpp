// bench_timeline [media] [years]: the desktop gallery section (memories strip included) against the
// stand-in (a child process) holding that many media spread over 20 years, set against two reference
// windows in the same run. Without arguments it runs at 100,000 and at 1,000,000 media, each in a
// fresh process.
//
// The scroll script, one step per frame (scroll_script.h): for every year, newest first, a jump from
// the years rail (the rail's own 240 ms animation) followed by a fling that slows from 300 pixels a
// frame to a stop within 60 frames, while the months in view load as they appear; then a jump into
// the middle year and a slow scroll there, 8 pixels a frame for 1,000 frames (through most of a month
// at 100,000 media). After the script every month is loaded through the gallery's own month loading,
// as a scroll through the whole library would load them, and the resident memory is read.
//
// The references, each of the window's size with a plain Flickable in the timeline's place, scrolled
// by the same script in a child process before and after the timeline (both runs' frames pooled):
// - the bare window (`reference=`, `ratio=`): coloured rectangles in rows, no images, no model; its
//   resident memory after its scroll is what the memory lines are set against;
// - the same-pictures window (`ratio_pictures=`): one Image per tile at the tiles' sizes and places
//   of the timeline's whole layout (headers as gaps), showing the thumbnails the stand-in serves
//   (fetched once before the run and read from disk) decoded at the tiles' size, each tile's
//   picture decoded again when it scrolls in; a rail jump lands on the year's header. No model,
//   badges, hearts, headers, placeholders or strip: what any client pays to show those pictures.
#include "bare_window.h"
#include "bench_standin.h"
#include "event_wait.h"
#include "frame_stats.h"
#include "gallery_app_harness.h"
#include "picture_fetch.h"
#include "pictures_window.h"
#include "process_memory.h"

#include "core/di/service_locator.h"
#include "core/widgets/decoded_image_cache.h"
#include "presentation/global_gallery/gallery_timeline_model.h"
#include "presentation/global_gallery/global_gallery_bloc.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {
constexpr int kYears = 20;
constexpr double kRssLimitMb = 3000;

QString resultPrefix(int media) {
    if (media == 100000)
        return QStringLiteral("timeline");
    if (media == 1000000)
        return QStringLiteral("timeline_1m");
    return QStringLiteral("timeline_%1").arg(media);
}

int runBoth(const char* program) {
    for (const char* media : {"100000", "1000000"}) {
        const int code = QProcess::execute(QString::fromLocal8Bit(program), {QString::fromLatin1(media)});
        if (code != 0)
            return code;
    }
    return 0;
}

// Every month of the skeleton, newest first, asked for a few at a time as a scroll would show them;
// each batch is waited for before the next.
bool loadEveryMonth(GlobalGalleryBloc* bloc) {
    QStringList keys;
    for (const GalleryTimelineYearEntity& year : bloc->state().loaded.skeleton->years)
        for (const GalleryTimelineMonthEntity& month : year.months)
            keys.append(GlobalGalleryBloc::monthKeyText(year.year, month.month));
    QElapsedTimer progress;
    progress.start();
    for (qsizetype i = 0; i < keys.size(); i += 3) {
        const QStringList batch = keys.mid(i, 3);
        bloc->requestVisibleMonths(batch);
        bool tooLarge = false;
        const bool loaded = waitFor(
            [&] {
                if (progress.elapsed() > 5000) {
                    const double rss = residentMegabytes();
                    std::fprintf(stderr, "progress months=%lld of %lld rss=%.0f MB\n", (long long)i,
                                 (long long)keys.size(), rss);
                    progress.restart();
                    // The machine is shared: a runaway is stopped, not swapped.
                    tooLarge = rss > kRssLimitMb;
                }
                return tooLarge || std::all_of(batch.cbegin(), batch.cend(),
                                               [&](const QString& key) { return bloc->isMonthLoaded(key); });
            },
            120000);
        if (!loaded || tooLarge) {
            std::fprintf(stderr, "month %s did not load\n", qPrintable(batch.first()));
            return false;
        }
    }
    return true;
}
// The timeline's whole layout as the pictures window draws it: the strip's height, then every row
// at its height, each tile row (loaded or not) as a row of pictures; the years' headers are the
// jump marks.
PicturesLayout timelinePictures(const GalleryTimelineModel& model, double stripHeight, double tileSide,
                                const QList<int>& years, const QStringList& files) {
    using Kind = GalleryTimelineModel::Kind;
    PictureRows rows;
    rows.top = stripHeight;
    rows.left = 2;
    rows.side = tileSide;
    QHash<int, double> yearTops;
    double y = stripHeight;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex at = model.index(r);
        const auto kind = Kind(model.data(at, GalleryTimelineModel::KindRole).toInt());
        const bool last = model.data(at, GalleryTimelineModel::IsLastRowRole).toBool();
        double height = 0;
        int tiles = 0;
        switch (kind) {
        case Kind::yearHeader:
            yearTops.insert(model.data(at, GalleryTimelineModel::YearRole).toInt(), y);
            height = 64;
            break;
        case Kind::undatedHeader:
            height = 64;
            break;
        case Kind::monthHeader:
            height = 44;
            break;
        case Kind::dayHeader:
            height = 36;
            break;
        case Kind::media:
        case Kind::placeholder:
            height = tileSide + (last ? 16 : 2);
            tiles = model.data(at, GalleryTimelineModel::CountRole).toInt();
            break;
        }
        rows.rowHeights.append(height);
        rows.rowTiles.append(tiles);
        y += height;
    }
    PicturesLayout layout;
    layout.files = files;
    layout.tiles = pictureTilesOf(rows, int(files.size()));
    layout.contentHeight = y;
    for (int year : years)
        layout.marks.append(yearTops.value(year));
    return layout;
}

// The medians of the script's two parts: the jumps with their flings, and the slow scroll (its last
// frames), pooled over the runs given.
std::pair<double, double> partMedians(const QList<QList<double>>& runs, qsizetype slowFrames) {
    QList<double> jumps;
    QList<double> slow;
    for (const QList<double>& run : runs) {
        const qsizetype split = std::max<qsizetype>(0, run.size() - slowFrames);
        jumps += run.mid(0, split);
        slow += run.mid(split);
    }
    return {FrameStats::of(jumps).median, FrameStats::of(slow).median};
}

// The thumbnails of the first loaded files, as the tiles ask for them.
QList<QUrl> firstThumbnails(const GlobalGalleryBloc& bloc, int wanted) {
    QList<QUrl> urls;
    for (const GalleryDataEntity& year : bloc.state().loaded.items)
        for (const GalleryMonthEntity& month : year.months)
            for (const GalleryDayEntity& day : month.days)
                for (const MediaFilePtr& file : day.files)
                    if (urls.size() < wanted && !file->thumbUrl.text().isEmpty())
                        urls.append(QUrl(file->thumbUrl.text()));
    return urls;
}
} // namespace

int main(int argc, char** argv) {
    if (const auto served = serveStandinIfAsked(argc, argv))
        return *served;
    if (const auto served = serveBareWindowIfAsked(argc, argv))
        return *served;
    if (const auto served = servePicturesWindowIfAsked(argc, argv))
        return *served;
    if (argc < 2)
        return runBoth(argv[0]);
    // Quiet unless told otherwise (QSG_RENDER_TIMING=1 needs qt.scenegraph.time.*=true).
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    // Frames are rendered and counted on the interface thread.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const int media = std::max(1, QByteArray(argv[1]).toInt());
    const int years = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : kYears;

    BenchStandin server;
    QElapsedTimer setup;
    setup.start();
    if (!server.start({media, years, true}))
        return 1;
    std::fprintf(stderr, "stand-in with %d media ready in %lld ms\n", media, (long long)setup.elapsed());
    GalleryAppHarness client;
    if (!client.start(server.baseUrl(), server.token(), QStringLiteral(BENCH_WINDOW_QML)))
        return 1;
    QQuickWindow* window = client.window();
    QQuickItem* view = client.galleryView();
    GlobalGalleryBloc* bloc = client.bloc();
    if (!view || !bloc)
        return 1;
    auto* timeline = view->findChild<QQuickItem*>(QStringLiteral("desktopTimeline"));
    auto* list = timeline ? timeline->findChild<QQuickItem*>(QStringLiteral("timelineList")) : nullptr;
    if (!list)
        return 1;
    if (!waitFor([&] { return bloc->hasSkeleton() && list->property("count").toInt() > 0; }, 120000)) {
        std::fprintf(stderr, "no skeleton\n");
        return 1;
    }
    waitFor([&] { return bloc->runningMonthLoads() == 0; }, 20000);
    waitFor([] { return false; }, 1000);
    QList<int> skeletonYears;
    for (const GalleryTimelineYearEntity& year : bloc->state().loaded.skeleton->years)
        skeletonYears.append(year.year);
    const QList<ScrollMove> script = timelineScrollScript(int(skeletonYears.size()));
    const QRectF listArea = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    const double contentHeight = list->property("contentHeight").toDouble();
    const BareScript bareScript{int(skeletonYears.size())};
    auto* model = timeline->property("model").value<GalleryTimelineModel*>();
    if (!model)
        return 1;
    QTemporaryDir pictureFolder;
    const QStringList pictureFiles =
        fetchPictures(firstThumbnails(*bloc, 96), server.token(), pictureFolder.filePath(QStringLiteral("pictures")));
    if (pictureFiles.isEmpty()) {
        std::fprintf(stderr, "no thumbnails to draw\n");
        return 1;
    }
    const auto* strip = list->property("headerItem").value<QQuickItem*>();
    const PicturesLayout pictures = timelinePictures(*model, strip ? strip->height() : 0,
                                                     timeline->property("tileSide").toDouble(), skeletonYears,
                                                     pictureFiles);

    std::fprintf(stderr, "reference runs before (%lld pictures, %lld tiles)\n", (long long)pictureFiles.size(),
                 (long long)pictures.tiles.size());
    const BareReference bareBefore = measureBareWindow(window->size(), listArea, contentHeight, bareScript);
    const BareReference picturesBefore = measurePicturesWindow(window->size(), listArea, pictures, bareScript);
    const double rssBefore = residentMegabytes();
    const double heapBefore = mallinfo2().uordblks / 1048576.0;

    ScrollTarget target;
    target.jumpTo = [&](int mark) {
        QMetaObject::invokeMethod(timeline, "scrollToYear", Q_ARG(QVariant, skeletonYears.value(mark)));
    };
    target.isJumping = [timeline] { return timeline->property("jumping").toBool(); };
    target.scrollBy = [list](double dy) {
        const double top = list->property("originY").toDouble();
        const double bottom = top + list->property("contentHeight").toDouble() - list->height();
        list->setProperty("contentY",
                          std::clamp(list->property("contentY").toDouble() + dy, top, std::max(top, bottom)));
    };
    bool runaway = false;
    int checked = 0;
    const auto tooLarge = [&] {
        if (++checked % 100 != 0)
            return false;
        const auto* content = list->property("contentItem").value<QQuickItem*>();
        std::fprintf(stderr, "progress frames=%d rss=%.0f MB row items=%lld contentY=%.0f height=%.0f\n", checked,
                     residentMegabytes(), content ? (long long)content->childItems().size() : 0LL,
                     list->property("contentY").toDouble(), list->property("contentHeight").toDouble());
        runaway = residentMegabytes() > kRssLimitMb;
        return runaway;
    };
    saveMemoryMap("timeline_before");
    // Each frame's time split in two: from the last frame's swap to this frame's synchronisation
    // (events, the scroll move, the rows it brings, bindings) and from there to its swap (the scene
    // graph's synchronisation, rendering and the rasteriser's work until the swap).
    QElapsedTimer phases;
    phases.start();
    qint64 lastSwap = -1;
    qint64 syncAt = -1;
    QList<double> beforeSync;
    QList<double> rendering;
    const auto syncConnection = QObject::connect(window, &QQuickWindow::beforeSynchronizing, window,
                                                 [&] { syncAt = phases.nsecsElapsed(); }, Qt::DirectConnection);
    const auto swapConnection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = phases.nsecsElapsed();
        if (lastSwap >= 0 && syncAt > lastSwap) {
            beforeSync.append((syncAt - lastSwap) / 1e6);
            rendering.append((now - syncAt) / 1e6);
        }
        lastSwap = now;
    });
    std::fprintf(stderr, "timeline run\n");
    const QList<double> frames = runScrollScript(window, script, target, 5, tooLarge);
    QObject::disconnect(syncConnection);
    QObject::disconnect(swapConnection);

    const double rssScrolled = residentMegabytes();
    const double heapScrolled = mallinfo2().uordblks / 1048576.0;
    bool allMonths = !runaway;
    if (!runaway) {
        QElapsedTimer loading;
        loading.start();
        allMonths = loadEveryMonth(bloc);
        std::fprintf(stderr, "every month loaded in %lld ms\n", (long long)loading.elapsed());
    }
    waitFor([&] { return bloc->runningMonthLoads() == 0; }, 20000);
    QCoreApplication::processEvents();
    const double rssAfter = residentMegabytes();
    saveMemoryMap(media >= 1000000 ? "timeline_1m" : "timeline");
    const double rssPeak = peakResidentMegabytes();
    const struct mallinfo2 heap = mallinfo2();

    std::fprintf(stderr, "reference runs after\n");
    const BareReference bareAfter = measureBareWindow(window->size(), listArea, contentHeight, bareScript);
    const BareReference picturesAfter = measurePicturesWindow(window->size(), listArea, pictures, bareScript);
    const BareReference bare = pooledReference({bareBefore, bareAfter});
    const BareReference same = pooledReference({picturesBefore, picturesAfter});
    const FrameStats stats = FrameStats::of(frames);

    qsizetype loadedFiles = 0;
    for (const GalleryDataEntity& year : bloc->state().loaded.items)
        for (const GalleryMonthEntity& month : year.months)
            for (const GalleryDayEntity& day : month.days)
                loadedFiles += day.files.size();
    // The rows the list holds as items (shown, in its cache buffer or pooled for reuse).
    qsizetype rowItems = 0;
    qsizetype shownRowItems = 0;
    if (auto* content = list->property("contentItem").value<QQuickItem*>())
        for (QQuickItem* item : content->childItems()) {
            ++rowItems;
            shownRowItems += item->isVisible() ? 1 : 0;
        }
    std::printf("row_items=%lld visible=%lld\n", (long long)rowItems, (long long)shownRowItems);
    if (qEnvironmentVariableIsSet("BENCH_ROW_KINDS"))
        if (auto* content = list->property("contentItem").value<QQuickItem*>()) {
            QHash<QString, int> kinds;
            for (QQuickItem* item : content->childItems())
                ++kinds[QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0) +
                        QStringLiteral(" y=%1").arg(item->y() > list->property("contentY").toDouble() - 2000 &&
                                                            item->y() < list->property("contentY").toDouble() + 2000
                                                        ? "near"
                                                        : "far")];
            for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
                std::printf("kind %s: %d\n", qPrintable(it.key()), it.value());
        }
    const QByteArray prefix = resultPrefix(media).toLatin1();
    std::printf("frames=%lld media=%d years=%lld loaded=%lld rows=%d mode=script reached_end=%s\n",
                (long long)stats.count, media, (long long)skeletonYears.size(), (long long)loadedFiles,
                list->property("count").toInt(), !runaway && allMonths ? "yes" : "no");
    std::printf("frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", stats.median, stats.p90, stats.p99, stats.max);
    std::printf("bare_frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f (before p50=%.2f, after p50=%.2f) rss=%.1f\n",
                bare.frames.median, bare.frames.p90, bare.frames.p99, bare.frames.max, bareBefore.frames.median,
                bareAfter.frames.median, bare.rssMb);
    std::printf("pictures_frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f (before p50=%.2f, after p50=%.2f) rss=%.1f\n",
                same.frames.median, same.frames.p90, same.frames.p99, same.frames.max, picturesBefore.frames.median,
                picturesAfter.frames.median, same.rssMb);
    // What the heap holds beside what it keeps free for later (the resident memory counts both).
    {
        constexpr qsizetype kSlowFrames = 1000;
        const auto [tJumps, tSlow] = partMedians({frames}, kSlowFrames);
        const auto [bJumps, bSlow] = partMedians({bareBefore.frameTimes, bareAfter.frameTimes}, kSlowFrames);
        const auto [pJumps, pSlow] = partMedians({picturesBefore.frameTimes, picturesAfter.frameTimes}, kSlowFrames);
        const auto [eJumps, eSlow] = partMedians({beforeSync}, kSlowFrames);
        const auto [rJumps, rSlow] = partMedians({rendering}, kSlowFrames);
        std::printf("timeline_phases_p50 jumps: events=%.2f rendering=%.2f  slow: events=%.2f rendering=%.2f "
                    "(events p90=%.2f p99=%.2f, rendering p90=%.2f p99=%.2f)\n",
                    eJumps, rJumps, eSlow, rSlow, FrameStats::of(beforeSync).p90, FrameStats::of(beforeSync).p99,
                    FrameStats::of(rendering).p90, FrameStats::of(rendering).p99);
        std::printf("parts_p50 jumps: timeline=%.2f bare=%.2f pictures=%.2f (%.2f x)  slow: timeline=%.2f bare=%.2f "
                    "pictures=%.2f (%.2f x)\n",
                    tJumps, bJumps, pJumps, ratioTo(tJumps, pJumps), tSlow, bSlow, pSlow, ratioTo(tSlow, pSlow));
    }
    std::printf("rss_mb before_scroll=%.1f scrolled=%.1f after=%.1f peak=%.1f heap_in_use before=%.1f "
                "scrolled=%.1f after=%.1f heap_free=%.1f\n",
                rssBefore, rssScrolled, rssAfter, rssPeak, heapBefore, heapScrolled, heap.uordblks / 1048576.0,
                heap.fordblks / 1048576.0);
    std::printf("RESULT name=%s_frame_median value=%.2f unit=ms reference=%.2f ratio=%.2f pictures=%.2f "
                "ratio_pictures=%.2f\n",
                prefix.constData(), stats.median, bare.frames.median, ratioTo(stats.median, bare.frames.median),
                same.frames.median, ratioTo(stats.median, same.frames.median));
    std::printf("RESULT name=%s_frame_p99 value=%.2f unit=ms reference=%.2f ratio=%.2f pictures=%.2f "
                "ratio_pictures=%.2f\n",
                prefix.constData(), stats.p99, bare.frames.p99, ratioTo(stats.p99, bare.frames.p99), same.frames.p99,
                ratioTo(stats.p99, same.frames.p99));
    std::printf("RESULT name=%s_rss value=%.1f unit=MB\n", prefix.constData(), rssAfter);
    std::printf("RESULT name=%s_rss_over_bare value=%.1f unit=MB reference=%.1f\n", prefix.constData(),
                rssAfter - bare.rssMb, bare.rssMb);
    // The pictures window's memory holds its layout (20 bytes a tile) beside its pictures.
    std::printf("RESULT name=%s_rss_over_pictures value=%.1f unit=MB reference=%.1f\n", prefix.constData(),
                rssAfter - same.rssMb, same.rssMb);
    std::printf("RESULT name=%s_model_rows_bytes value=%lld unit=B\n", prefix.constData(),
                (long long)model->layoutBytes());
    const auto decoded = sl().get<DecodedImageCache>();
    std::printf("RESULT name=%s_image_cache_bytes value=%lld unit=B entries=%d decodes=%d bound=%lld\n",
                prefix.constData(), (long long)decoded->bytesUsed(), decoded->entryCount(),
                decoded->decodesStarted(), (long long)decoded->byteBound());
    std::fflush(stdout);
    bloc->close();
    return !runaway && allMonths && bare.frames.count > 0 && same.frames.count > 0 ? 0 : 2;
}
