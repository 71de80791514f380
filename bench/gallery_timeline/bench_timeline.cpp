// bench_timeline: the desktop gallery section against the in-process stand-in holding 100,000 media
// over 20 years; the timeline is scrolled from top to bottom one step per frame while its months load
// as they come into view. Prints the frame times and the resident memory.
#include "gallery_app_harness.h"

#include "core/di/service_locator.h"
#include "presentation/global_gallery/gallery_timeline_model.h"
#include "standin_gallery.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
double statusMegabytes(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    // Frames are rendered and counted on the interface thread.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const int media = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int rowsPerFrame = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 2;

    StandinServer server;
    registerAllStandinRoutes(server);
    if (!server.start(0))
        return 1;
    server.state<StandinGalleryStore>().generate(0, media, QDate::currentDate(), 20, 1);
    GalleryAppHarness client;
    if (!client.start(server, QStringLiteral("bench"), QStringLiteral("bench@quillane.test"),
                   QStringLiteral(BENCH_WINDOW_QML)))
        return 1;
    QQuickWindow* window = client.window();
    QQuickItem* view = client.galleryView();
    GlobalGalleryBloc* bloc = client.bloc();
    if (!view)
        return 1;
    auto* timeline = view->findChild<QQuickItem*>(QStringLiteral("desktopTimeline"));
    auto* list = timeline->findChild<QQuickItem*>(QStringLiteral("timelineList"));
    if (!bloc || !list)
        return 1;
    if (!waitFor([&] { return bloc->hasSkeleton() && list->property("count").toInt() > 0; }, 60000)) {
        std::fprintf(stderr, "no skeleton\n");
        return 1;
    }
    waitFor([&] { return bloc->runningMonthLoads() == 0; }, 10000);
    const double rssBefore = statusMegabytes("VmRSS:");

    // One scroll step per frame; the time between two presented frames is the frame time.
    QList<double> frames;
    QElapsedTimer clock;
    bool done = false;
    int row = 0;
    qint64 last = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            frames.append((now - last) / 1e6);
        // The stand-in runs in this process; its record of every request it served is not the
        // client's memory.
        if (frames.size() % 100 == 0)
            server.clearRequests();
        if (frames.size() % 500 == 0)
            std::fprintf(stderr, "progress frames=%lld row=%d of %d\n", (long long)frames.size(), row,
                         list->property("count").toInt());
        last = now;
        // One step of about a third of the viewport per frame, by row (the list's content height
        // is only an estimate until rows have been laid out).
        const int count = list->property("count").toInt();
        if (row >= count - 1) {
            done = true;
            return;
        }
        row = std::min(count - 1, row + rowsPerFrame);
        QMetaObject::invokeMethod(
            window, [list, r = row] { QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, r), Q_ARG(int, 1)); },
            Qt::QueuedConnection);
    });
    clock.start();
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 1), Q_ARG(int, 1));
    window->requestUpdate();
    waitFor([&] { return done; }, 600000);
    const double rssAfter = statusMegabytes("VmRSS:");
    const double rssPeak = statusMegabytes("VmHWM:");

    std::sort(frames.begin(), frames.end());
    const auto at = [&](double q) {
        return frames.isEmpty()
                   ? 0.0
                   : frames.at(std::min<qsizetype>(frames.size() - 1, qsizetype(q * frames.size())));
    };
    std::printf("frames=%lld media=%d rows_per_frame=%d rows=%d reached_end=%s\n", (long long)frames.size(), media,
                rowsPerFrame, list->property("count").toInt(), done ? "yes" : "no");
    std::printf("frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", at(0.5), at(0.9), at(0.99),
                frames.isEmpty() ? 0.0 : frames.last());
    std::printf("rss_mb before_scroll=%.1f after_scroll=%.1f peak=%.1f\n", rssBefore, rssAfter, rssPeak);
    std::printf("RESULT name=timeline_frame_median value=%.2f unit=ms\n", at(0.5));
    std::printf("RESULT name=timeline_rss value=%.1f unit=MB\n", rssPeak);
    std::fflush(stdout);
    bloc->close();
    return done ? 0 : 2;
}
