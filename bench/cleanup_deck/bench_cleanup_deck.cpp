// bench_cleanup_deck: the clean-up section of a library whose suggestions have 4000 × 3000
// previews; the front card flies out (trash and keep in turn) as soon as the deck is at rest, 200
// times. Prints the median and 90th-percentile frame time over the run and the resident memory
// before and after. A bare window of the same size (bare_window.h) scrolled for as many frames in a
// child process before and after the run is the frame times' reference.
#include "bare_window.h"
#include "bench_standin.h"
#include "event_wait.h"
#include "frame_stats.h"
#include "gallery_app_harness.h"
#include "process_memory.h"

#include "presentation/cleanup/cleanup_bloc.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, name))
            return found;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto served = serveStandinIfAsked(argc, argv))
        return *served;
    if (const auto served = serveBareWindowIfAsked(argc, argv))
        return *served;
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const int decisions = argc > 1 ? QByteArray(argv[1]).toInt() : 200;

    BenchStandin standin;
    BenchStandinOptions options;
    options.media = decisions * 4 + 300;
    options.years = 2;
    options.cleanupSuggestions = decisions + 40;
    if (!standin.start(options))
        return 1;
    GalleryAppHarness client;
    if (!client.start(standin.baseUrl(), standin.token(), QStringLiteral(BENCH_WINDOW_QML)))
        return 1;
    QQuickWindow* window = client.window();
    QQuickItem* deck = nullptr;
    if (!waitFor([&] { return (deck = findIn(window->contentItem(), QStringLiteral("cleanupDeck"))) &&
                              deck->property("cardCount").toInt() > 0; },
                 60000)) {
        std::fprintf(stderr, "no deck\n");
        return 1;
    }
    std::fprintf(stderr, "deck ready\n");
    waitFor([] { return false; }, 2000); // the first previews
    const QRectF whole(QPointF(0, 0), QSizeF(window->size()));
    const BareScript bareScript{0, 1000, 24};
    const BareReference bareBefore = measureBareWindow(window->size(), whole, 1e7, bareScript);
    const double rssBefore = residentMegabytes();

    QList<double> frames;
    QElapsedTimer clock;
    qint64 last = -1;
    int decided = 0;
    // Every frame while the run lasts counts; the window is asked for frames continuously.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0 && decided < decisions)
            frames.append((now - last) / 1e6);
        last = now;
        window->requestUpdate();
    });
    // The next card flies out as soon as the deck is at rest with a card in front.
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, deck, [&] {
        if (decided >= decisions || deck->property("busy").toBool() ||
            deck->property("cardCount").toInt() == 0)
            return;
        QMetaObject::invokeMethod(deck, decided % 2 ? "swipeRight" : "swipeLeft");
        ++decided;
        if (decided % 50 == 0)
            std::fprintf(stderr, "%d decisions\n", decided);
    });
    clock.start();
    driver.start();
    window->requestUpdate();
    if (!waitFor([&] { return decided >= decisions; }, 600000)) {
        std::fprintf(stderr, "only %d decisions\n", decided);
        return 1;
    }
    waitFor([&] { return !deck->property("busy").toBool(); }, 10000);
    waitFor([] { return false; }, 1500);
    const double rssAfter = residentMegabytes();
    driver.stop();
    QObject::disconnect(window, &QQuickWindow::frameSwapped, window, nullptr);
    const BareReference bare =
        pooledReference({bareBefore, measureBareWindow(window->size(), whole, 1e7, bareScript)});
    const FrameStats stats = FrameStats::of(frames);

    std::printf("frames=%lld p99=%.2f bare_p50=%.2f bare_p90=%.2f\n", (long long)stats.count, stats.p99,
                bare.frames.median, bare.frames.p90);
    std::printf("RESULT name=cleanup_frame_median value=%.2f unit=ms reference=%.2f ratio=%.2f\n", stats.median,
                bare.frames.median, ratioTo(stats.median, bare.frames.median));
    std::printf("RESULT name=cleanup_frame_p90 value=%.2f unit=ms reference=%.2f ratio=%.2f\n", stats.p90,
                bare.frames.p90, ratioTo(stats.p90, bare.frames.p90));
    std::printf("RESULT name=cleanup_rss_before value=%.1f unit=MB\n", rssBefore);
    std::printf("RESULT name=cleanup_rss_after value=%.1f unit=MB\n", rssAfter);
    std::fflush(stdout);
    return 0;
}
