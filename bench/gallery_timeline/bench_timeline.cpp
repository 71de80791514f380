// bench_timeline [media] [rows per step] [scroll|steps] [steps]: the desktop gallery section against the stand-in (a child
// process) holding that many media. Up to 200,000 media (20 years) the timeline is scrolled from top
// to bottom one step per frame while its months load as they come into view. Above that (30 years) a
// full scroll would take far too long: about 5,000 scripted steps jump from the years rail to every
// year and scroll on within it; afterwards every month is loaded through the gallery's own month
// loading, as a scroll would load them, and the resident memory is read. Without arguments it runs at
// 100,000 and at 1,000,000 media, each in a fresh process.
#include "bench_standin.h"
#include "event_wait.h"
#include "gallery_app_harness.h"
#include "process_memory.h"

#include "presentation/global_gallery/global_gallery_bloc.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {
constexpr int kFullScrollLimit = 200000;
constexpr double kRssLimitMb = 3000;

QString resultPrefix(int media) {
    if (media == 100000)
        return QStringLiteral("timeline");
    if (media == 1000000)
        return QStringLiteral("timeline_1m");
    return QStringLiteral("timeline_%1").arg(media);
}

// One step per frame: either a row to show at the top or a jump from the years rail.
struct Step {
    int row = -1;
    int year = 0; // a rail jump when not 0
};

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
} // namespace

int main(int argc, char** argv) {
    if (const auto served = serveStandinIfAsked(argc, argv))
        return *served;
    if (argc < 2)
        return runBoth(argv[0]);
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    // Frames are rendered and counted on the interface thread.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const int media = std::max(1, QByteArray(argv[1]).toInt());
    const int rowsPerFrame = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 2;
    // A third argument chooses the mode at any size: "scroll" or "steps".
    const QByteArray mode = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    const bool fullScroll = mode.isEmpty() ? media <= kFullScrollLimit : mode == "scroll";
    const int years = fullScroll ? 20 : 30;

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
    auto* model = timeline ? timeline->property("model").value<QObject*>() : nullptr;
    if (!list || !model)
        return 1;
    if (!waitFor([&] { return bloc->hasSkeleton() && list->property("count").toInt() > 0; }, 120000)) {
        std::fprintf(stderr, "no skeleton\n");
        return 1;
    }
    waitFor([&] { return bloc->runningMonthLoads() == 0; }, 20000);
    const double rssBefore = residentMegabytes();
    const double heapBefore = mallinfo2().uordblks / 1048576.0;

    // The scripted steps: a jump to each year from the rail, then scrolls within it.
    QList<Step> steps;
    if (!fullScroll) {
        const auto& skeletonYears = bloc->state().loaded.skeleton->years;
        const int totalSteps = argc > 4 ? std::max(1, QByteArray(argv[4]).toInt()) : 5000;
        const int perYear = std::max(1, totalSteps / std::max<int>(1, skeletonYears.size()));
        const auto rowForYear = [model](int year) {
            int row = -1;
            QMetaObject::invokeMethod(model, "rowForYear", Q_RETURN_ARG(int, row), Q_ARG(int, year));
            return row;
        };
        for (qsizetype y = 0; y < skeletonYears.size(); ++y) {
            const GalleryTimelineYearEntity& year = skeletonYears.at(y);
            const int row = rowForYear(year.year);
            // The scroll stays within the year (the next year, or the undated section, starts it).
            const int nextRow = y + 1 < skeletonYears.size() ? rowForYear(skeletonYears.at(y + 1).year)
                                : model->property("undatedHeaderRow").toInt() > 0
                                    ? model->property("undatedHeaderRow").toInt()
                                    : list->property("count").toInt();
            const int lastRow = std::max(row, nextRow - 1);
            steps.append(Step{row, year.year});
            // The rail's jump animates for a quarter of a second (frames of their own); then the
            // scroll goes on from where it landed.
            constexpr int kJumpFrames = 15;
            for (int s = 1; s < perYear; ++s)
                steps.append(
                    Step{s <= kJumpFrames ? -1 : std::min(lastRow, row + (s - kJumpFrames) * rowsPerFrame), 0});
        }
    }

    // One step per frame; the time between two presented frames is the frame time.
    QList<double> frames;
    QElapsedTimer clock;
    bool done = false;
    bool runaway = false;
    int row = 0;
    qsizetype step = 0;
    qint64 last = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            frames.append((now - last) / 1e6);
        if (frames.size() % 500 == 0)
            std::fprintf(stderr, "progress frames=%lld row=%d of %d rss=%.0f MB\n", (long long)frames.size(), row,
                         list->property("count").toInt(), residentMegabytes());
        last = now;
        if (frames.size() % 100 == 0 && residentMegabytes() > kRssLimitMb) {
            std::fprintf(stderr, "stopped: resident memory above %.0f MB\n", kRssLimitMb);
            runaway = true;
            done = true;
            return;
        }
        const int count = list->property("count").toInt();
        if (fullScroll) {
            // About a third of the viewport per frame, by row (the list's content height is only an
            // estimate until rows have been laid out).
            if (row >= count - 1) {
                done = true;
                return;
            }
            row = std::min(count - 1, row + rowsPerFrame);
            QMetaObject::invokeMethod(
                window,
                [list, r = row] {
                    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, r), Q_ARG(int, 1));
                },
                Qt::QueuedConnection);
            return;
        }
        if (step >= steps.size()) {
            done = true;
            return;
        }
        const Step next = steps.at(step++);
        if (next.row >= 0)
            row = std::min(count - 1, next.row);
        QMetaObject::invokeMethod(
            window,
            [timeline, list, next, r = row] {
                if (next.year != 0)
                    QMetaObject::invokeMethod(timeline, "scrollToYear", Q_ARG(QVariant, next.year));
                else if (next.row >= 0)
                    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, r), Q_ARG(int, 1));
            },
            Qt::QueuedConnection);
        // A frame for every step, also while a jump animates on its own.
        window->requestUpdate();
    });
    clock.start();
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 1), Q_ARG(int, 1));
    window->requestUpdate();
    waitFor([&] { return done; }, 900000);
    QObject::disconnect(window, &QQuickWindow::frameSwapped, window, nullptr);

    bool allMonths = !runaway;
    if (!fullScroll && !runaway) {
        QElapsedTimer loading;
        loading.start();
        allMonths = loadEveryMonth(bloc);
        std::fprintf(stderr, "every month loaded in %lld ms\n", (long long)loading.elapsed());
    }
    waitFor([&] { return bloc->runningMonthLoads() == 0; }, 20000);
    QCoreApplication::processEvents();
    const double rssAfter = residentMegabytes();
    const double rssPeak = peakResidentMegabytes();

    std::sort(frames.begin(), frames.end());
    const auto at = [&](double q) {
        return frames.isEmpty()
                   ? 0.0
                   : frames.at(std::min<qsizetype>(frames.size() - 1, qsizetype(q * frames.size())));
    };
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
    const QByteArray prefix = resultPrefix(media).toLatin1();
    std::printf("frames=%lld media=%d loaded=%lld rows_per_frame=%d rows=%d mode=%s reached_end=%s\n",
                (long long)frames.size(), media, (long long)loadedFiles, rowsPerFrame,
                list->property("count").toInt(), fullScroll ? "full-scroll" : "scripted-steps",
                done && allMonths ? "yes" : "no");
    std::printf("frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", at(0.5), at(0.9), at(0.99),
                frames.isEmpty() ? 0.0 : frames.last());
    // What the heap holds beside what it keeps free for later (the resident memory counts both).
    const struct mallinfo2 heap = mallinfo2();
    std::printf("rss_mb before_scroll=%.1f after=%.1f peak=%.1f heap_in_use before=%.1f after=%.1f "
                "heap_free=%.1f\n",
                rssBefore, rssAfter, rssPeak, heapBefore, heap.uordblks / 1048576.0, heap.fordblks / 1048576.0);
    std::printf("RESULT name=%s_frame_median value=%.2f unit=ms\n", prefix.constData(), at(0.5));
    std::printf("RESULT name=%s_frame_p99 value=%.2f unit=ms\n", prefix.constData(), at(0.99));
    std::printf("RESULT name=%s_rss value=%.1f unit=MB\n", prefix.constData(), rssAfter);
    std::fflush(stdout);
    bloc->close();
    return done && allMonths ? 0 : 2;
}
