// bench_viewer_step [files] [steps]: a windowed media viewer holding 100,000 photos, against the
// stand-in (a child process, so that drawing and sending the pictures is not the client's work),
// steps to the next file once per frame 1,000 times; then a page of 200 files arrives before the
// first one. Prints the frame times, the time from that page's arrival to its first frame, and the
// resident memory.
//
// Two references, each run in a child process before and after the viewer, their frames pooled:
//  - the bare window (bare_window.h): a window of the same size whose content is a Flickable of
//    coloured rectangles, scrolled for as many frames; `ratio=`.
//  - the same pictures (ViewerPicturesWindow.qml): the photo files the viewer steps through, fetched
//    from the stand-in at the address the viewer asks for, shown one after another in a plain Image
//    at the place and size of the viewer's photo, decoded at the size the viewer decodes them, one
//    step after every frame; nothing else is drawn. What any client pays to show these photos;
//    `ratio_pictures=`.
#include "bare_window.h"
#include "bench_figures.h"
#include "event_wait.h"
#include "frame_stats.h"
#include "gallery_app_harness.h"
#include "machine_load.h"
#include "picture_download.h"
#include "picture_scene.h"
#include "process_memory.h"
#include "viewer_fakes.h"

#include "presentation/media_viewer/media_viewer_opener.h"
#include "standin_media_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
const char kServeStandin[] = "--serve-viewer-standin";
constexpr int kPage = 200;

// The stand-in of this benchmark: an account whose personal space holds `photos` photos (and the
// videos generated among them); writes its port, a token and the photos' ids to `infoPath`.
int serveStandin(const QString& infoPath, int photos) {
    StandinServer server;
    registerAllStandinRoutes(server);
    auto& auth = server.state<StandinAuthStore>();
    StandinAccount& account = auth.addAccount(QStringLiteral("bench"), QStringLiteral("bench@quillane.test"),
                                              QStringLiteral("correct horse battery"));
    auto& store = server.state<StandinMediaStore>();
    // About one in nine generated media is a video.
    store.generate(store.personalSpace(account.id), photos + photos / 6 + 100, QDate::currentDate(), 20, 1);
    QList<qint64> ids;
    for (const StandinMediaRecord& r : store.space(store.personalSpace(account.id)))
        if (!r.video)
            ids.append(r.id);
    std::sort(ids.begin(), ids.end());
    ids = ids.mid(0, photos);
    if (!server.start(0))
        return 1;
    QByteArray idLine;
    for (qint64 id : ids)
        idLine += QByteArray::number(id) + ' ';
    QFile info(infoPath + QStringLiteral(".part"));
    if (!info.open(QIODevice::WriteOnly))
        return 1;
    info.write(QByteArray::number(server.port()) + '\n' + auth.issueToken(account.id).toUtf8() + '\n' + idLine + '\n');
    info.close();
    if (!QFile::rename(infoPath + QStringLiteral(".part"), infoPath))
        return 1;
    // The record of requests would keep every request; nothing reads it.
    QTimer trim;
    QObject::connect(&trim, &QTimer::timeout, &server, [&server] { server.clearRequests(); });
    trim.start(50);
    return QCoreApplication::exec();
}

struct ViewerStandin {
    QProcess process;
    QUrl base;
    QString token;
    QList<qint64> ids;

    ~ViewerStandin() {
        process.kill();
        process.waitForFinished(5000);
    }
    bool start(const QString& folder, int photos) {
        const QString infoPath = folder + QStringLiteral("/standin.txt");
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(kServeStandin), infoPath, QString::number(photos)});
        if (!waitFor([&] { return QFileInfo::exists(infoPath) || process.state() == QProcess::NotRunning; },
                     300000) ||
            !QFileInfo::exists(infoPath))
            return false;
        QFile info(infoPath);
        if (!info.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> lines = info.readAll().split('\n');
        base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(QString::fromLatin1(lines.value(0))));
        token = QString::fromUtf8(lines.value(1));
        for (const QByteArray& id : lines.value(2).split(' '))
            if (!id.isEmpty())
                ids.append(id.toLongLong());
        return !token.isEmpty() && ids.size() == photos;
    }
};

MediaFileList makeFiles(const QString& base, const QList<qint64>& ids) {
    MediaFileList list;
    list.reserve(ids.size());
    for (const qint64 id : ids) {
        auto f = std::make_shared<MediaFileEntity>();
        f->id = id;
        f->fileType = QStringLiteral("image");
        const QString text = QString::number(f->id);
        f->thumbUrl = base + QStringLiteral("/gallery/thumb/") + text;
        f->fileUrl = base + QStringLiteral("/gallery/file/") + text;
        f->photoUrl = base + QStringLiteral("/gallery/photo/") + text;
        f->shotAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 - f->id * 60, Qt::UTC);
        list.append(f);
    }
    return list;
}

void printFrameLine(const char* name, double value, double bare, double pictures) {
    std::printf("RESULT name=%s value=%.2f unit=ms reference=%.2f ratio=%.2f reference_pictures=%.2f "
                "ratio_pictures=%.2f\n",
                name, value, bare, ratioTo(value, bare), pictures, ratioTo(value, pictures));
}
} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && QByteArray(argv[1]) == kServeStandin) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return serveStandin(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    if (const auto served = serveBareWindowIfAsked(argc, argv))
        return *served;
    if (const auto served = servePictureSceneIfAsked(argc, argv))
        return *served;
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) // set it to see Qt's own timings
        qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const int media = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int steps = std::min(media - 1, argc > 2 ? QByteArray(argv[2]).toInt() : 1000);

    QTemporaryDir dir;
    ViewerStandin server;
    if (!server.start(dir.path(), media + kPage)) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    GalleryAppHarness client;
    if (!client.start(server.base, server.token, QStringLiteral(BENCH_WINDOW_QML)))
        return 1;
    const QString base = server.base.toString();

    QQuickWindow* window = client.window();
    HeldCall<MediaFilePtr, std::optional<MediaFileList>> page;
    MediaViewerParams params;
    params.files = makeFiles(base, server.ids.mid(kPage));
    params.initialIndex = 0;
    MediaViewerFeedDelegate feed;
    feed.loadBefore = [&page](MediaFilePtr) {
        return heldAnswer<std::optional<MediaFileList>>(page.gate, page.answer);
    };
    params.feedDelegate = feed;
    // The photos the viewer shows, at the address it asks for on this window.
    QList<QUrl> shown;
    for (int i = 0; i <= steps; ++i)
        shown.append(QUrl(params.files.at(i)
                              ->photoUrlForScreen(window->devicePixelRatio(), window->width(), window->height())
                              .value_or(QString())));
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
        std::fprintf(stderr, "no session\n");
        return 1;
    }
    session->toggleFullscreen();
    QQuickItem* content = nullptr;
    waitFor([&] { return findItem(window->contentItem(), QStringLiteral("viewerFilmstrip")) != nullptr &&
                         (content = findItem(window->contentItem(), QStringLiteral("viewerContent"))); },
            20000);
    waitFor([] { return false; }, 1000);
    if (!content) {
        std::fprintf(stderr, "no windowed content\n");
        return 1;
    }

    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictures);
    const QList<QUrl> files = downloadPictures(shown, server.token, pictures);
    if (files.isEmpty())
        return 1;
    QVariantList fileList;
    for (const QUrl& f : files)
        fileList.append(f.toString());
    const QRectF area = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
    const QVariantMap scene{{QStringLiteral("width"), window->width()},
                            {QStringLiteral("height"), window->height()},
                            {QStringLiteral("files"), fileList},
                            {QStringLiteral("areaX"), area.x()},
                            {QStringLiteral("areaY"), area.y()},
                            {QStringLiteral("areaWidth"), area.width()},
                            {QStringLiteral("areaHeight"), area.height()},
                            {QStringLiteral("steps"), steps}};

    const QRectF whole(QPointF(0, 0), QSizeF(window->size()));
    const BareScript bareScript{0, steps, 24};
    const BareReference bareBefore = measureBareWindow(window->size(), whole, 1e7, bareScript);
    const PictureSceneRun picturesBefore = measurePictureScene(QStringLiteral(PICTURES_QML), scene);
    const double rssBefore = residentMegabytes();
    const QString loadBefore = loadAverage();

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
        ++stepped;
        // Applied after this frame's swap, as input arriving between two frames would be.
        QMetaObject::invokeMethod(
            window, [session] { session->bloc()->navigateNext(); }, Qt::QueuedConnection);
        window->update();
    });
    std::fprintf(stderr, "stepping\n");
    clock.start();
    window->update();
    waitFor([&] { return stepped >= steps; }, 600000);
    std::fprintf(stderr, "stepped\n");
    waitFor([] { return false; }, 300);
    prependStart = clock.nsecsElapsed();
    page.answerWith(makeFiles(base, server.ids.mid(0, kPage)));
    window->update();
    prepended = waitFor([&] { return prependMs >= 0; }, 20000);
    const double rssPeak = peakResidentMegabytes();
    const BareReference bare =
        pooledReference({bareBefore, measureBareWindow(window->size(), whole, 1e7, bareScript)});
    const PictureSceneRun same =
        pooledPictureRuns({picturesBefore, measurePictureScene(QStringLiteral(PICTURES_QML), scene)});
    const FrameStats stats = FrameStats::of(frames);
    std::printf("load_average before=%s after=%s\n", qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("files=%d steps=%d index=%d count=%d prepended=%s\n", media, stepped, session->currentIndex(),
                session->count(), prepended ? "yes" : "no");
    std::printf("frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", stats.median, stats.p90, stats.p99, stats.max);
    std::printf("bare_frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", bare.frames.median, bare.frames.p90,
                bare.frames.p99, bare.frames.max);
    std::printf("pictures_frame_ms p50=%.2f p90=%.2f p99=%.2f max=%.2f\n", same.frames.median, same.frames.p90,
                same.frames.p99, same.frames.max);
    std::printf("rss_mb before=%.1f peak=%.1f\n", rssBefore, rssPeak);
    printFrameLine("viewer_step_frame_median", stats.median, bare.frames.median, same.frames.median);
    printFrameLine("viewer_step_frame_p99", stats.p99, bare.frames.p99, same.frames.p99);
    std::printf("RESULT name=viewer_prepend_ms value=%.2f unit=ms\n", prependMs);
    std::printf("RESULT name=viewer_rss value=%.1f unit=MB\n", rssPeak);
    std::fflush(stdout);
    session->close();
    return prepended ? 0 : 2;
}
