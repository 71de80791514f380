// bench_geo_map [geotagged media]: the map of places against the stand-in (a child process) holding
// that many geotagged media (100,000 by default), its tiles from the stand-in through the disk cache.
// Scripted drags across the continents and wheel zooms between 2 and 12, one step a frame, with a
// pause of 400 ms after each drag or zoom (the map asks for its clusters once per pause). Then a bare
// window of the same size is driven the same way, one step a frame, as the reference of the frame
// times. Prints the frame times, the time from a handled viewport change to the first frame with its
// markers, and the most markers shown at once.
#include "bench_figures.h"
#include "bench_standin.h"
#include "event_wait.h"
#include "gallery_app_harness.h"

#include "core/map/map_tile_source.h"
#include "core/map/tiled_map_view.h"
#include "presentation/geo_map/geo_map_bloc.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr int kPauseMs = 400;
constexpr int kDragFrames = 40;
// A wheel zoom of two levels: eight steps of a quarter.
constexpr int kZoomFrames = 8;

// One scripted movement: a number of frames, each applying one step.
struct Move {
    int frames = 0;
    std::function<void(int frame)> step;
};

// Runs the moves, one step per frame and a pause after each; answers the frame times of the steps.
// `pauseDone` ends a pause (after 400 ms at least); `onFrame` runs at every frame swap, pauses included.
// Each step changes what is shown, so each brings a frame of its own.
QList<double> drive(QQuickWindow* window, const QList<Move>& moves, const std::function<bool()>& pauseDone,
                    const std::function<void()>& onFrame) {
    QList<double> frames;
    QElapsedTimer clock;
    clock.start();
    qsizetype move = 0;
    int frame = 0;
    qint64 last = -1;
    bool pausing = true;
    QElapsedTimer pause;
    const auto stepNow = [&] {
        moves.at(move).step(frame++);
        window->requestUpdate();
    };
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        onFrame();
        if (pausing)
            return;
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            frames.append((now - last) / 1e6);
        last = now;
        if (frame >= moves.at(move).frames) {
            pausing = true;
            pause.start();
            return;
        }
        QMetaObject::invokeMethod(window, stepNow, Qt::QueuedConnection);
    });
    for (move = 0; move < moves.size(); ++move) {
        pausing = false;
        last = -1;
        frame = 0;
        QElapsedTimer phase;
        phase.start();
        stepNow();
        waitFor([&] { return pausing; }, 120000);
        const qint64 moving = phase.restart();
        // The pause: at least 400 ms, and until the map has what it asked for.
        waitFor([&] { return pause.elapsed() >= kPauseMs && pauseDone(); }, 60000);
        std::fprintf(stderr, "progress move=%lld of %lld: %lld ms moving, %lld ms pausing, %lld frames\n",
                     (long long)move + 1, (long long)moves.size(), (long long)moving, (long long)phase.elapsed(),
                     (long long)frames.size());
    }
    QObject::disconnect(connection);
    return frames;
}

// The continents the drags go through, and where the zooms go down to 12 and back.
struct Stop {
    double lat, lon;
    bool zoomIn;
};
const Stop kStops[] = {
    {48.0, 8.0, true},    {40.0, -90.0, false}, {40.7, -74.0, true}, {-15.0, -60.0, false},
    {0.0, 20.0, false},   {-33.9, 18.4, true},  {30.0, 80.0, false}, {35.0, 135.7, true},
    {-25.0, 135.0, false}, {-33.9, 151.2, true}, {50.0, 10.0, false},
};
} // namespace

int main(int argc, char** argv) {
    if (const auto served = serveStandinIfAsked(argc, argv))
        return *served;
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    qputenv("QSG_RENDER_LOOP", "basic");
    // The tile cache of this run, removed at the end.
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    QGuiApplication app(argc, argv);
    const int geotagged = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 100000;

    BenchStandin server;
    BenchStandinOptions options;
    options.geotagged = geotagged;
    if (!server.start(options))
        return 1;
    MapTileSource::overrideTemplateForTesting(server.baseUrl().toString() +
                                              QStringLiteral("/tiles/{z}/{x}/{y}.png"));
    GalleryAppHarness client;
    if (!client.start(server.baseUrl(), server.token(), QStringLiteral(BENCH_WINDOW_QML)))
        return 1;
    QQuickWindow* window = client.window();
    QQuickItem* screen = nullptr;
    if (!waitFor([&] { return (screen = findItem(window->contentItem(), QStringLiteral("geoMapScreen"))) &&
                              screen->property("bloc").value<GeoMapBloc*>(); }, 60000))
        return 1;
    auto* bloc = screen->property("bloc").value<GeoMapBloc*>();
    auto* map = screen->findChild<TiledMapView*>(QStringLiteral("geoMapView"));
    if (!bloc || !map)
        return 1;
    const auto settled = [&] {
        return !map->isFlinging() && !bloc->isViewportPending() && bloc->statusName() != u"loading" &&
               bloc->statusName() != u"initial";
    };
    if (!waitFor(settled, 60000)) {
        std::fprintf(stderr, "the first clusters did not come\n");
        return 1;
    }

    // Handled viewport change → the first frame that shows its markers.
    QList<double> updates;
    QElapsedTimer updateClock;
    bool loading = false;
    bool waitingForFrame = false;
    int markersMax = 0;
    QObject::connect(bloc, &GeoMapBloc::stateChanged, bloc, [&] {
        const bool nowLoading = bloc->statusName() == u"loading";
        if (nowLoading && !loading)
            updateClock.start();
        if (!nowLoading && loading && bloc->statusName() == u"loaded") {
            waitingForFrame = true;
            window->requestUpdate();
        }
        loading = nowLoading;
        markersMax = std::max(markersMax, bloc->clusterCount());
    });
    const auto onFrame = [&] {
        if (waitingForFrame) {
            waitingForFrame = false;
            updates.append(updateClock.nsecsElapsed() / 1e6);
        }
    };

    // The script: from stop to stop at zoom 4 in drags; at some stops down to 12 and back to 2.
    QList<Move> moves;
    moves.append({1, [map](int) { map->moveTo(kStops[0].lat, kStops[0].lon, 4); }});
    for (qsizetype i = 1; i < qsizetype(std::size(kStops)); ++i) {
        const Stop from = kStops[i - 1];
        const Stop to = kStops[i];
        moves.append({kDragFrames, [map, from, to](int f) {
            // The drag that brings `to` to the centre, in equal steps.
            const QPointF a = map->unitOf(from.lat, from.lon), b = map->unitOf(to.lat, to.lon);
            const double size = map->worldSize();
            if (f == 0)
                map->moveTo(from.lat, from.lon, 4);
            map->dragBy(-(b.x() - a.x()) * size / kDragFrames, -(b.y() - a.y()) * size / kDragFrames);
        }});
        if (to.zoomIn) {
            // 4 → 12 in steps of two levels with a pause after each, then out to 2 the same way.
            for (int level = 4; level < 12; level += 2)
                moves.append({kZoomFrames, [map](int) {
                    map->zoomAround(map->width() * 0.45, map->height() * 0.55, map->zoom() + 0.25);
                }});
            for (int level = 12; level > 2; level -= 2)
                moves.append({kZoomFrames, [map](int) {
                    map->zoomAround(map->width() * 0.55, map->height() * 0.45, map->zoom() - 0.25);
                }});
            moves.append({kZoomFrames, [map](int) {
                map->zoomAround(map->width() / 2, map->height() / 2, map->zoom() + 0.25);
            }});
        }
    }

    const QList<double> mapFrames = drive(window, moves, settled, onFrame);
    waitFor(settled, 20000);

    // The reference: a bare window of the same size, one step a frame, as many frames with the same pauses.
    QQmlComponent bare(&client.engine);
    bare.setData("import QtQuick\nimport QtQuick.Window\n"
                 "Window { width: 1440; height: 900; visible: true; color: '#202020'\n"
                 "  Rectangle { objectName: 'box'; width: 200; height: 200; color: '#a08040' } }\n",
                 QUrl());
    auto* bareWindow = qobject_cast<QQuickWindow*>(bare.create());
    if (!bareWindow)
        return 1;
    waitFor([&] { return bareWindow->isExposed(); }, 20000);
    QQuickItem* box = findItem(bareWindow->contentItem(), QStringLiteral("box"));
    QList<Move> bareMoves;
    int bareSteps = 0;
    for (const Move& m : moves)
        bareMoves.append({m.frames, [box, &bareSteps](int) {
            ++bareSteps;
            box->setPosition(QPointF(1 + (bareSteps * 7) % 1200, 1 + (bareSteps * 5) % 700));
        }});
    const QList<double> bareFrames = drive(bareWindow, bareMoves, [] { return true; }, [] {});
    delete bareWindow;

    const double median = percentile(mapFrames, 0.5), p90 = percentile(mapFrames, 0.9);
    const double bareMedian = percentile(bareFrames, 0.5), bareP90 = percentile(bareFrames, 0.9);
    std::printf("geotagged=%d map_frames=%lld bare_frames=%lld cluster_updates=%lld\n", geotagged,
                (long long)mapFrames.size(), (long long)bareFrames.size(), (long long)updates.size());
    std::printf("map frame_ms p50=%.2f p90=%.2f p99=%.2f; bare p50=%.2f p90=%.2f\n", median, p90,
                percentile(mapFrames, 0.99), bareMedian, bareP90);
    std::printf("RESULT name=map_frame_median value=%.2f unit=ms reference=%.2f ratio=%.2f\n", median, bareMedian,
                bareMedian > 0 ? median / bareMedian : 0.0);
    std::printf("RESULT name=map_frame_p90 value=%.2f unit=ms reference=%.2f ratio=%.2f\n", p90, bareP90,
                bareP90 > 0 ? p90 / bareP90 : 0.0);
    std::printf("RESULT name=map_cluster_update_median value=%.2f unit=ms\n", percentile(updates, 0.5));
    std::printf("RESULT name=map_cluster_update_p90 value=%.2f unit=ms\n", percentile(updates, 0.9));
    std::printf("RESULT name=map_markers_max value=%d unit=count\n", markersMax);
    std::fflush(stdout);
    return updates.isEmpty() ? 2 : 0;
}
