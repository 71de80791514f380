#include "bench_standin.h"

#include "child_process.h"

#include "standin_auth.h"
#include "standin_cleanup.h"
#include "standin_media_store.h"
#include "standin_gallery.h"
#include "standin_media_pool.h"
#include "standin_memories.h"
#include "standin_memory_audio.h"
#include "standin_places.h"
#include "standin_server.h"
#include "standin_sync.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {
const char kServe[] = "--serve-standin";

// `count` media of space 0, every one with a location: seven in ten around the cities of the table
// of places (denser towards each centre, up to 1.5° out), the others anywhere between 50° S and 65° N.
void addGeotagged(StandinMediaStore& store, int count, int years) {
    // The generated media take the ids that follow the one reserved here.
    const qint64 first = store.reserveId() + 1;
    store.generate(0, count, QDate::currentDate(), years, 7);
    for (qint64 id = first; id < first + count; ++id) {
        StandinMediaRecord* r = store.find(id);
        if (!r)
            continue;
        // Seeded with the id, so a medium's place depends on its id alone and not on how many
        // others were placed before it.
        QRandomGenerator pick{quint32(id)};
        if (pick.bounded(10) < 7) {
            const StandinPlace& city = standinPlaces().at(pick.bounded(kStandinGeneratorPlaces));
            // Squaring the draw pulls points inwards: a draw of 0.5 gives 0.375°, so about half of
            // them land within a quarter of the full reach.
            const double reach = 1.5 * std::pow(pick.generateDouble(), 2.0);
            const double angle = pick.generateDouble() * 6.283185307179586;
            r->latitude = float(city.lat + reach * std::sin(angle));
            r->longitude = float(city.lon + reach * std::cos(angle));
        } else {
            r->latitude = float(-50.0 + 115.0 * pick.generateDouble());
            r->longitude = float(-170.0 + 340.0 * pick.generateDouble());
        }
    }
}

// The memory of `photos` photos (pool files in turn) and, when asked, a 4 s clip after them, in the
// account's personal space; the pool's files are made first, so that none is made while measured.
void addMemory(StandinServer& server, qint64 accountId, int photos, bool video) {
    server.state<StandinMediaPool>().warm();
    server.state<StandinMemoryAudioStore>().demo();
    auto& media = server.state<StandinMediaStore>();
    const qint64 space = media.personalSpace(accountId);
    const qint64 shotAt = QDateTime::currentSecsSinceEpoch() - 400 * 86400;
    StandinMemory memory;
    memory.type = QStringLiteral("trip");
    memory.title = QStringLiteral("Bench memory");
    memory.audioTrackId = 2;
    memory.year = QDate::currentDate().year() - 1;
    memory.yearsAgo = 1;
    // The extra round makes the clip: with 5 photos and a video, i from 0 to 4 gives photos and i
    // = 5 the clip.
    for (int i = 0; i < photos + (video ? 1 : 0); ++i) {
        StandinMediaRecord r;
        // Each item is one minute older than the one before it, so no two share a time.
        r.shotAtSecs = shotAt - i * 60;
        r.video = i >= photos;
        // Clip 0 lasts 4 s.
        r.pool = quint8(r.video ? 0 : i % StandinMediaPool::kPhotos);
        r.durationSec = r.video ? StandinMediaPool::clipDurationSec(0) : 0;
        memory.fileIds.append(media.addMedia(space, r));
    }
    server.state<StandinMemoriesStore>().add(space, memory);
}

int serve(const QString& infoFile, const BenchStandinOptions& options) {
    StandinServer server;
    registerAllStandinRoutes(server);
    server.state<StandinSyncStore>().verifyContent = options.verifyContent;
    if (options.media > 0)
        server.state<StandinGalleryStore>().generate(0, options.media, QDate::currentDate(), options.years, 1);
    if (options.geotagged > 0)
        addGeotagged(server.state<StandinMediaStore>(), options.geotagged, options.years);
    if (!server.start(0))
        return 1;
    auto& auth = server.state<StandinAuthStore>();
    StandinAccount& account = auth.addAccount(QStringLiteral("bench"), QStringLiteral("bench@quillane.test"),
                                              QStringLiteral("correct horse battery"));
    // 2 to the power of 50 bytes, far above what a benchmark uploads. The LL matters, as the shift
    // would not fit a 32-bit int.
    account.quotaBytes = 1LL << 50;
    if (options.cleanupSuggestions > 0) {
        const qint64 space = server.state<StandinMediaStore>().personalSpace(account.id);
        standinSuggestCleanup(server, space, options.cleanupSuggestions, options.cleanupSuggestions);
    }
    if (options.memoryPhotos > 0)
        addMemory(server, account.id, options.memoryPhotos, options.memoryVideo);
    // Written under another name first, so the benchmark never reads half a file.
    QFile info(infoFile + QStringLiteral(".part"));
    if (!info.open(QIODevice::WriteOnly))
        return 1;
    info.write(QByteArray::number(server.port()) + '\n' + auth.issueToken(account.id).toUtf8() + '\n');
    info.close();
    // QFile::rename() does not replace an existing file, so start() has to remove the old one
    // before it launches the child. The close() above comes first so that all bytes are written
    // before the name appears.
    if (!QFile::rename(infoFile + QStringLiteral(".part"), infoFile))
        return 1;
    // The record of requests would keep every body; no benchmark reads it.
    QTimer trim;
    QObject::connect(&trim, &QTimer::timeout, &server, [&server] { server.clearRequests(); });
    trim.start(50);
    return QCoreApplication::exec();
}
} // namespace

std::optional<int> serveStandinIfAsked(int argc, char** argv) {
    if (argc < 3 || QByteArray(argv[1]) != kServe)
        return std::nullopt;
    BenchStandinOptions options;
    // Reads key and value in pairs after the info path: "--media 500 --verify 0" sets 500 media,
    // turns the check off and leaves the rest at their defaults. An unknown key is passed over
    // with its value, a last key without a value is ignored, and text that is no number counts as
    // 0.
    for (int i = 3; i + 1 < argc; i += 2) {
        const QByteArray key(argv[i]);
        const int value = QByteArray(argv[i + 1]).toInt();
        if (key == "--media")
            options.media = value;
        else if (key == "--years")
            options.years = value;
        else if (key == "--verify")
            options.verifyContent = value != 0;
        else if (key == "--cleanup")
            options.cleanupSuggestions = value;
        else if (key == "--geotagged")
            options.geotagged = value;
        else if (key == "--memory-photos")
            options.memoryPhotos = value;
        else if (key == "--memory-video")
            options.memoryVideo = value != 0;
    }
    // The thumbnails are drawn with QPainter; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return serve(QString::fromLocal8Bit(argv[2]), options);
}

BenchStandin::~BenchStandin() {
    stop();
}

// Can be called repeatedly, since a null m_process means there is nothing to end. The child runs
// an endless event loop, so it is killed rather than asked, then given up to 5 s to disappear. The
// URL and token keep their last values.
void BenchStandin::stop() {
    if (!m_process)
        return;
    m_process->kill();
    m_process->waitForFinished(5000);
    m_process.reset();
}

// Replaces a child this object already runs. False means that the child exited early, took longer
// than timeoutMs or left no readable token.
bool BenchStandin::start(const BenchStandinOptions& options, int timeoutMs) {
    stop();
    // One directory for all starts in this process, removed when the program ends.
    static QTemporaryDir dir;
    const QString infoPath = dir.filePath(QStringLiteral("standin-%1.txt").arg(QCoreApplication::applicationPid()));
    // A file left by an earlier start would end the wait at once and hand out the port and token
    // of a child that is gone.
    QFile::remove(infoPath);
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    startChild(*m_process, QCoreApplication::applicationFilePath(),
               {QString::fromLatin1(kServe), infoPath, QStringLiteral("--media"), QString::number(options.media),
                QStringLiteral("--years"), QString::number(options.years), QStringLiteral("--verify"),
                QString::number(options.verifyContent ? 1 : 0), QStringLiteral("--cleanup"),
                QString::number(options.cleanupSuggestions), QStringLiteral("--geotagged"),
                QString::number(options.geotagged), QStringLiteral("--memory-photos"),
                QString::number(options.memoryPhotos), QStringLiteral("--memory-video"),
                QString::number(options.memoryVideo ? 1 : 0)});
    QElapsedTimer wait;
    wait.start();
    while (!QFileInfo::exists(infoPath)) {
        // The check of the state ends the wait as soon as the child has died, instead of sitting
        // out the whole timeout.
        if (wait.elapsed() > timeoutMs || m_process->state() == QProcess::NotRunning) {
            std::fprintf(stderr, "the stand-in did not start\n");
            stop();
            return false;
        }
        // Serves as a pause of up to 20 ms that also lets QProcess notice the child's exit without
        // a running event loop.
        m_process->waitForFinished(20);
    }
    QFile info(infoPath);
    if (!info.open(QIODevice::ReadOnly))
        return false;
    // value() gives an empty array for a line that is not there, so a short file ends in an empty
    // token and a false result.
    const QList<QByteArray> lines = info.readAll().split('\n');
    m_base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(QString::fromLatin1(lines.value(0))));
    m_token = QString::fromUtf8(lines.value(1));
    return !m_token.isEmpty();
}
