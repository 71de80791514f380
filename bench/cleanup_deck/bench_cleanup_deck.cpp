// bench_cleanup_deck [decisions]: the clean-up section of a library whose suggestions have
// 4000 × 3000 previews; the front card flies out (trash and keep in turn) as soon as the deck is at
// rest, 200 times. Prints the median, 90th- and 99th-percentile frame times over the run and the
// resident memory before and after.
//
// Two references, each run in a child process:
//  - the bare window (bare_window.h), before and after the run: a window of the same size whose
//    content is a Flickable of coloured rectangles, scrolled for as many frames; `ratio=`.
//  - the same pictures (CleanupPicturesWindow.qml), after the run: the previews the deck showed, in
//    its order, fetched from the stand-in, as plain Images placed as the deck places its cards (the
//    two behind moved down, scaled and faded, the front one flying out left and right in turn over
//    240 ms with its tilt), at the deck's picture size, decoded off the interface thread and kept
//    for the next card; no frames, shadows, stamps, badges, statistics or buttons. The next card
//    flies out as soon as the last is gone. What any client pays to show these previews so;
//    `ratio_pictures=`. (The previews are known only once the deck has shown them.)
#include "bare_window.h"
#include "bench_figures.h"
#include "bench_standin.h"
#include "event_wait.h"
#include "frame_stats.h"
#include "gallery_app_harness.h"
#include "machine_load.h"
#include "picture_download.h"
#include "picture_scene.h"
#include "process_memory.h"

#include "presentation/cleanup/cleanup_bloc.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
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
    if (const auto served = servePictureSceneIfAsked(argc, argv))
        return *served;
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) // set it to see Qt's own timings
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
    const QString loadBefore = loadAverage();
    // The previews in the deck's order, as the review hands its files to the deck.
    QQuickItem* contentItem = findItem(window->contentItem(), QStringLiteral("cleanupContent"));
    auto* bloc = contentItem ? qobject_cast<CleanupBloc*>(contentItem->property("bloc").value<QObject*>()) : nullptr;
    if (!bloc) {
        std::fprintf(stderr, "no review\n");
        return 1;
    }
    QList<QUrl> previews;
    QSet<qint64> seen;
    const auto notePreviews = [&] {
        for (const CleanupFileEntity& f : bloc->state().files.mid(0, CleanupBloc::kDeckCards))
            if (!seen.contains(f.id)) {
                seen.insert(f.id);
                previews.append(QUrl(f.previewUrl));
            }
    };
    notePreviews();
    QObject::connect(bloc, &CleanupBloc::stateChanged, bloc, notePreviews);
    QQuickItem* frontCard = findItem(deck, QStringLiteral("cleanupFrontCard"));
    QQuickItem* preview = frontCard ? findItem(frontCard, QStringLiteral("cleanupPreview")) : nullptr;
    const QRectF deckArea = deck->mapRectToScene(QRectF(0, 0, deck->width(), deck->height()));
    const double inset = preview ? preview->mapRectToItem(frontCard, QRectF(0, 0, 1, 1)).x() : 0;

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
    const QString loadAfter = loadAverage();

    QObject::disconnect(bloc, &CleanupBloc::stateChanged, bloc, nullptr);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("previews"));
    QDir().mkpath(folder);
    const QList<QUrl> files = downloadPictures(previews, standin.token(), folder);
    if (files.isEmpty())
        return 1;
    QVariantList fileList;
    for (const QUrl& f : files)
        fileList.append(f.toString());
    const PictureSceneRun same = measurePictureScene(QStringLiteral(PICTURES_QML),
                                                     {{QStringLiteral("width"), window->width()},
                                                      {QStringLiteral("height"), window->height()},
                                                      {QStringLiteral("files"), fileList},
                                                      {QStringLiteral("deckX"), deckArea.x()},
                                                      {QStringLiteral("deckY"), deckArea.y()},
                                                      {QStringLiteral("deckWidth"), deckArea.width()},
                                                      {QStringLiteral("deckHeight"), deckArea.height()},
                                                      {QStringLiteral("inset"), inset},
                                                      {QStringLiteral("decisions"), decisions}});
    const auto line = [](const char* name, double value, double reference, double pictures) {
        std::printf("RESULT name=%s value=%.2f unit=ms reference=%.2f ratio=%.2f reference_pictures=%.2f "
                    "ratio_pictures=%.2f\n",
                    name, value, reference, ratioTo(value, reference), pictures, ratioTo(value, pictures));
    };

    std::printf("load_average before=%s after=%s\n", qPrintable(loadBefore), qPrintable(loadAfter));
    std::printf("frames=%lld previews=%lld bare_p50=%.2f bare_p90=%.2f bare_p99=%.2f\n", (long long)stats.count,
                (long long)previews.size(), bare.frames.median, bare.frames.p90, bare.frames.p99);
    std::printf("pictures_frame_ms frames=%lld p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", (long long)same.frames.count,
                same.frames.median, same.frames.p90, same.frames.p99, same.frames.max);
    line("cleanup_frame_median", stats.median, bare.frames.median, same.frames.median);
    line("cleanup_frame_p90", stats.p90, bare.frames.p90, same.frames.p90);
    line("cleanup_frame_p99", stats.p99, bare.frames.p99, same.frames.p99);
    std::printf("RESULT name=cleanup_rss_before value=%.1f unit=MB\n", rssBefore);
    std::printf("RESULT name=cleanup_rss_after value=%.1f unit=MB\n", rssAfter);
    std::fflush(stdout);
    return 0;
}
