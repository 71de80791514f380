// bench_memories_player [photos]: the memories player at 1440 × 900, opened on a memory of that many
// photos (15 by default, so that each of the fourteen transitions runs once) and a 4 s clip after
// them, with its music, against the stand-in (a child process). The slideshow runs at its own pace;
// every frame is asked for, and the frames during which an item enters (and the one before leaves)
// count. Two references, each in a child process before and after the run: a bare window of the
// same size (bare_window.h) scrolled for 1,000 frames (ratio=), and the same pictures drawn bare
// (memories_pictures_window.h, ratio_pictures=): the memory's thumbnails and full images, fetched
// from the stand-in, as plain Image items at the stage's places, each photo its thumbnail
// cover-filling the window behind its full image, under the same zoom and the same transition poses
// at the slideshow's pace, the clip as its thumbnail; no blur, veil, mosaic tiles, buttons or video
// player. Prints the figures of each transition too.
#include "bare_window.h"
#include "memories_pictures_window.h"
#include "bench_figures.h"
#include "bench_standin.h"
#include "event_wait.h"
#include "frame_stats.h"
#include "gallery_app_harness.h"

#include "core/di/service_locator.h"
#include "core/platform/linux/mpv_audio_player.h"
#include "domain/timeline/timeline_usecases.h"
#include "presentation/memories_player/memories_player_cubit.h"
#include "presentation/memories_player/memories_transitions.h"
#include "presentation/navigation/navigation_service.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
const char* const kEffectNames[MemoriesTransition::kEffectCount] = {
    "fade",       "zoomIn",      "zoomInStrong", "spinCw",         "spinCcw",        "slideUp",      "slideDown",
    "slideLeft",  "slideRight",  "zoomSlideUp",  "mosaicDiagonal", "mosaicColumns",  "mosaicRows",   "mosaicCenter",
};

// The index of the item entering the stage, or -1 while no item moves: every stage item that runs a
// transition stands between 0 and 1.
int enteringIndex(QQuickItem* stage) {
    int entering = -1;
    bool moving = false;
    for (QQuickItem* item : stage->childItems()) {
        if (!item->objectName().startsWith(QLatin1String("memoriesStageItem-")) ||
            !item->property("animated").toBool())
            continue;
        const double progress = item->property("progress").toDouble();
        if (progress <= 0 || progress >= 1)
            continue;
        moving = true;
        if (!item->property("leaving").toBool())
            entering = item->property("index").toInt();
    }
    return moving ? std::max(entering, 0) : -1;
}

// The memory's pictures as the player shows them (a photo's thumbnail and full image, a video's
// thumbnail), fetched from the stand-in into `dir` for the same-pictures reference; empty on a failure.
QList<MemoriesPicture> fetchPictures(const MemoryEntity& memory, const QUrl& base, const QString& token,
                                     const QString& dir) {
    QNetworkAccessManager network;
    int fetched = 0;
    const auto fetch = [&](const QString& address) -> QString {
        const QUrl url = base.resolved(QUrl(address));
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply* reply = network.get(request);
        waitFor([reply] { return reply->isFinished(); }, 60000);
        const QByteArray body = reply->readAll();
        const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError && !body.isEmpty();
        reply->deleteLater();
        if (!ok) {
            std::fprintf(stderr, "picture not fetched: %s\n", qPrintable(url.toString()));
            return {};
        }
        QFile file(dir + QStringLiteral("/picture_%1").arg(fetched++));
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
            return {};
        return file.fileName();
    };
    QList<MemoriesPicture> pictures;
    for (const MediaFilePtr& file : memory.files) {
        MemoriesPicture picture;
        picture.video = isPlayableMemoryVideo(*file);
        picture.thumbnail = fetch(file->thumbUrl.text());
        if (!picture.video)
            picture.full = fetch(file->fileUrl.text());
        if (picture.thumbnail.isEmpty() || (!picture.video && picture.full.isEmpty()))
            return {};
        pictures.append(picture);
    }
    return pictures;
}

// With QUILLANE_SHOTS_DIR set, saves the window once per effect while the entering item is half-way
// in, as "memories_player_<effect>.png": what the transitions look like mid-sweep. Off otherwise.
void shootHalfWay(QQuickWindow* window, QQuickItem* stage, QSet<int>& shot) {
    static const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    for (QQuickItem* item : stage->childItems()) {
        if (!item->objectName().startsWith(QLatin1String("memoriesStageItem-")) || item->property("leaving").toBool() ||
            !item->property("animated").toBool())
            continue;
        const double progress = item->property("progress").toDouble();
        const int effect = item->property("index").toInt() % MemoriesTransition::kEffectCount;
        if (progress < 0.45 || progress > 0.6 || shot.contains(effect))
            continue;
        shot.insert(effect);
        QTimer::singleShot(0, window, [window, dir, effect] {
            window->grabWindow().save(dir + QStringLiteral("/memories_player_%1.png")
                                                .arg(QString::fromLatin1(kEffectNames[effect])));
        });
    }
}
} // namespace

int main(int argc, char** argv) {
    if (const auto served = serveStandinIfAsked(argc, argv))
        return *served;
    if (const auto served = serveBareWindowIfAsked(argc, argv))
        return *served;
    if (const auto served = serveMemoriesPicturesIfAsked(argc, argv))
        return *served;
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const int photos = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : MemoriesTransition::kEffectCount + 1;

    BenchStandin standin;
    BenchStandinOptions options;
    options.memoryPhotos = photos;
    options.memoryVideo = true;
    if (!standin.start(options))
        return 1;
    // The client's file cache of this run, removed at the end (the stand-in keeps its pool where it was).
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    GalleryAppHarness client;
    VideoPlayerOptions silent;
    silent.audioOutput = QStringLiteral("null");
    client.platform.audioPlayers = std::make_shared<MpvAudioPlayerFactory>(silent);
    if (!client.start(standin.baseUrl(), standin.token(), QStringLiteral(BENCH_WINDOW_QML)))
        return 1;
    QQuickWindow* window = client.window();

    // The memory as the strip has it, from the personal feed.
    auto getMemories = sl().get<GetMemoriesUsecase>();
    const GetMemoriesParams personal;
    auto fetching = (*getMemories)(personal);
    const Result<MemoriesFeedEntity> feed = await(std::move(fetching));
    if (!feed) {
        std::fprintf(stderr, "no feed: %s\n", qPrintable(feed.failure().message));
        return 1;
    }
    std::optional<MemoryEntity> memory;
    for (const MemoryEntity& m : feed.value().memories)
        if (m.title == QStringLiteral("Bench memory"))
            memory = m;
    if (!memory) {
        std::fprintf(stderr, "no memory\n");
        return 1;
    }

    waitFor([&] { return window->isExposed(); }, 20000);
    waitFor([] { return false; }, 500);
    const QRectF whole(QPointF(0, 0), QSizeF(window->size()));
    const BareScript bareScript{0, 1000, 24};
    const BareReference bareBefore = measureBareWindow(window->size(), whole, 1e7, bareScript);
    QTemporaryDir picturesDir;
    const QList<MemoriesPicture> pictures = fetchPictures(*memory, standin.baseUrl(), standin.token(), picturesDir.path());
    if (pictures.isEmpty())
        return 1;
    const MemoriesPicturesReference picturesBefore = measureMemoriesPictures(window->size(), pictures);

    QList<double> frames;         // while an item enters
    QList<double> steadyFrames;   // while the photo only zooms
    QMap<int, QList<double>> byItem;
    QQuickItem* stage = nullptr;
    MemoriesPlayerCubit* player = nullptr;
    QElapsedTimer clock;
    qint64 last = -1;
    int lastEntering = -1;
    bool running = false;
    QSet<int> shot;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (running && stage && last >= 0) {
            const double ms = (now - last) / 1e6;
            // A frame belongs to the transition that was on screen when it was made.
            if (lastEntering >= 0) {
                frames.append(ms);
                byItem[lastEntering].append(ms);
            } else {
                steadyFrames.append(ms);
            }
        }
        last = now;
        lastEntering = stage ? enteringIndex(stage) : -1;
        if (stage && lastEntering >= 0)
            shootHalfWay(window, stage, shot);
        // A whole frame every time, as the bare window's script asks: a request alone draws only
        // when an animation ticked, and the animation timer's 16 ms would be measured instead.
        window->update();
    });

    QCoro::connect(sl().get<INavigationService>()->openOnTop(QStringLiteral("/memories-player"),
                                                             QVariant::fromValue(*memory)),
                   &app, [](const QVariant&) {});
    QQuickItem* page = nullptr;
    if (!waitFor([&] {
            page = findItem(window->contentItem(), QStringLiteral("memoriesPlayerPage"));
            player = page ? page->property("player").value<MemoriesPlayerCubit*>() : nullptr;
            stage = page ? findItem(page, QStringLiteral("memoriesStage")) : nullptr;
            return player && stage;
        }, 20000)) {
        std::fprintf(stderr, "no player\n");
        return 1;
    }
    clock.start();
    running = true;
    window->update();
    QElapsedTimer run;
    run.start();
    int shownIndex = -1;
    const bool finished = waitFor(
        [&] {
            if (player->index() != shownIndex) {
                shownIndex = player->index();
                std::fprintf(stderr, "item %d (%s) at %lld ms, %lld items on the stage\n", shownIndex,
                             qPrintable(player->itemKey()), (long long)run.elapsed(),
                             (long long)stage->childItems().size());
            }
            return player->statusName() == QLatin1String("finished");
        },
        300000);
    // The last item's own transition ends before the end veil; nothing after it counts.
    running = false;
    QObject::disconnect(window, &QQuickWindow::frameSwapped, window, nullptr);
    if (!finished) {
        std::fprintf(stderr, "the slideshow did not finish (item %d of %d)\n", player->index(), player->count());
        return 1;
    }
    const BareReference bare =
        pooledReference({bareBefore, measureBareWindow(window->size(), whole, 1e7, bareScript)});
    const MemoriesPicturesReference same =
        pooledPictures({picturesBefore, measureMemoriesPictures(window->size(), pictures)});

    const FrameStats stats = FrameStats::of(frames);
    const FrameStats steady = FrameStats::of(steadyFrames);
    for (auto it = byItem.constBegin(); it != byItem.constEnd(); ++it) {
        const int effect = it.key() % MemoriesTransition::kEffectCount;
        const FrameStats item = FrameStats::of(it.value());
        std::printf("item=%d kind=%s effect=%s frames=%lld p50=%.2f p90=%.2f max=%.2f\n", it.key(),
                    qPrintable(player->fileAt(it.key()).value(QStringLiteral("fileType")).toString()),
                    kEffectNames[effect], (long long)item.count, item.median, item.p90, item.max);
    }
    std::printf("items=%d transitions=%lld frames=%lld p99=%.2f max=%.2f; between transitions frames=%lld p50=%.2f "
                "p90=%.2f; bare p50=%.2f p90=%.2f; same pictures frames=%lld p50=%.2f p90=%.2f p99=%.2f max=%.2f\n",
                player->count(), (long long)byItem.size(), (long long)stats.count, stats.p99, stats.max,
                (long long)steady.count, steady.median, steady.p90, bare.frames.median, bare.frames.p90,
                (long long)same.entering.count, same.entering.median, same.entering.p90, same.entering.p99,
                same.entering.max);
    const auto result = [](const char* name, double value, double bareValue, double pictures) {
        std::printf("RESULT name=%s value=%.2f unit=ms reference=%.2f ratio=%.2f reference_pictures=%.2f "
                    "ratio_pictures=%.2f\n",
                    name, value, bareValue, ratioTo(value, bareValue), pictures, ratioTo(value, pictures));
    };
    result("memories_player_frame_median", stats.median, bare.frames.median, same.entering.median);
    result("memories_player_frame_p90", stats.p90, bare.frames.p90, same.entering.p90);
    result("memories_player_frame_p99", stats.p99, bare.frames.p99, same.entering.p99);
    std::fflush(stdout);
    return byItem.size() >= std::min(photos, MemoriesTransition::kEffectCount) ? 0 : 2;
}
