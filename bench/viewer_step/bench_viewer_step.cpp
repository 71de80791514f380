// bench_viewer_step: a windowed media viewer holding 100,000 files, against the in-process stand-in,
// steps to the next file once per frame 1,000 times; then a page of 200 files arrives before the
// first one. Prints the frame times, the time from that page's arrival to its first frame, and the
// resident memory. A bare window of the same size (bare_window.h) scrolled for as many frames in a
// child process before and after the run is the frame times' reference.
#include "bare_window.h"
#include "bench_figures.h"
#include "frame_stats.h"
#include "gallery_app_harness.h"
#include "event_wait.h"
#include "process_memory.h"
#include "viewer_fakes.h"

#include "presentation/media_viewer/media_viewer_opener.h"
#include "standin_media_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>

namespace {
MediaFileList makeFiles(const QString& base, qint64 firstId, int count) {
    MediaFileList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto f = std::make_shared<MediaFileEntity>();
        f->id = firstId + i;
        f->fileType = QStringLiteral("image");
        const QString id = QString::number(f->id);
        f->thumbUrl = base + QStringLiteral("/gallery/thumb/") + id;
        f->fileUrl = base + QStringLiteral("/media/") + id + QStringLiteral("/original");
        f->photoUrl = base + QStringLiteral("/gallery/photo/") + id;
        f->shotAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 - f->id * 60, Qt::UTC);
        list.append(f);
    }
    return list;
}
} // namespace

int main(int argc, char** argv) {
    if (const auto served = serveBareWindowIfAsked(argc, argv))
        return *served;
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const int media = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int steps = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
    constexpr int kPage = 200;

    StandinServer server;
    registerAllStandinRoutes(server);
    if (!server.start(0))
        return 1;
    GalleryAppHarness client;
    if (!client.start(server, QStringLiteral("bench"), QStringLiteral("bench@quillane.test"),
                      QStringLiteral(BENCH_WINDOW_QML)))
        return 1;
    auto& store = server.state<StandinMediaStore>();
    store.generate(store.personalSpace(client.accountId), media + kPage, QDate::currentDate(), 20, 1);
    QList<qint64> ids;
    for (const StandinMediaRecord& r : store.space(store.personalSpace(client.accountId)))
        ids.append(r.id);
    std::sort(ids.begin(), ids.end());
    const QString base = server.baseUrl().toString();
    const qint64 first = ids.isEmpty() ? 1 : ids.first();

    QQuickWindow* window = client.window();
    HeldCall<MediaFilePtr, std::optional<MediaFileList>> page;
    MediaViewerParams params;
    params.files = makeFiles(base, first + kPage, media);
    params.initialIndex = 0;
    MediaViewerFeedDelegate feed;
    feed.loadBefore = [&page](MediaFilePtr) {
        return heldAnswer<std::optional<MediaFileList>>(page.gate, page.answer);
    };
    params.feedDelegate = feed;
    MediaViewerOpener* opener = MediaViewerOpener::create(nullptr, nullptr);
    opener->open(std::move(params));
    QQuickItem* viewer = nullptr;
    if (!waitFor([&] { return (viewer = findItem(window->contentItem(), QStringLiteral("mediaViewerPage"))); },
                 20000)) {
        std::fprintf(stderr, "no viewer page\n");
        return 1;
    }
    MediaViewerSession* session = nullptr;
    waitFor(
        [&] {
            return (session =
                        qobject_cast<MediaViewerSession*>(viewer->property("session").value<QObject*>()));
        },
        5000);
    if (!session) {
        std::fprintf(stderr, "no session: %s\n", qPrintable(viewer->property("session").toString()));
        std::fprintf(stderr, "no session\n");
        return 1;
    }
    session->toggleFullscreen();
    waitFor([&] { return findItem(window->contentItem(), QStringLiteral("viewerFilmstrip")) != nullptr; },
            20000);
    waitFor([] { return false; }, 1000);
    const QRectF whole(QPointF(0, 0), QSizeF(window->size()));
    const BareScript bareScript{0, steps, 24};
    const BareReference bareBefore = measureBareWindow(window->size(), whole, 1e7, bareScript);
    const double rssBefore = residentMegabytes();

    QList<double> frames;
    QElapsedTimer clock;
    qint64 last = -1;
    int stepped = 0;
    bool prepended = false;
    qint64 prependStart = -1;
    double prependMs = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (prependStart >= 0 && prependMs < 0 && session->count() == media + kPage) {
            prependMs = (now - prependStart) / 1e6;
            return;
        }
        if (stepped >= steps)
            return;
        if (last >= 0)
            frames.append((now - last) / 1e6);
        last = now;
        if (frames.size() % 100 == 0)
            server.clearRequests();
        ++stepped;
        QMetaObject::invokeMethod(
            window, [session] { session->bloc()->navigateNext(); }, Qt::QueuedConnection);
    });
    clock.start();
    window->requestUpdate();
    waitFor([&] { return stepped >= steps; }, 600000);
    waitFor([] { return false; }, 300);
    prependStart = clock.nsecsElapsed();
    page.answerWith(makeFiles(base, first, kPage));
    prepended = waitFor([&] { return prependMs >= 0; }, 20000);
    const double rssPeak = peakResidentMegabytes();
    const BareReference bare =
        pooledReference({bareBefore, measureBareWindow(window->size(), whole, 1e7, bareScript)});
    const FrameStats stats = FrameStats::of(frames);
    std::printf("files=%d steps=%d index=%d count=%d prepended=%s\n", media, stepped, session->currentIndex(),
                session->count(), prepended ? "yes" : "no");
    std::printf("frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", stats.median, stats.p90, stats.p99, stats.max);
    std::printf("bare_frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", bare.frames.median, bare.frames.p90,
                bare.frames.p99, bare.frames.max);
    std::printf("rss_mb before=%.1f peak=%.1f\n", rssBefore, rssPeak);
    std::printf("RESULT name=viewer_step_frame_median value=%.2f unit=ms reference=%.2f ratio=%.2f\n",
                stats.median, bare.frames.median, ratioTo(stats.median, bare.frames.median));
    std::printf("RESULT name=viewer_prepend_ms value=%.2f unit=ms\n", prependMs);
    std::printf("RESULT name=viewer_rss value=%.1f unit=MB\n", rssPeak);
    std::fflush(stdout);
    session->close();
    return prepended ? 0 : 2;
}
