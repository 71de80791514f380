// bench_backup [photos] [videos]: a folder of generated photos (2 to 4 MB) and videos (80 to 120 MB),
// 1,000 and 20 by default (about 5 GB), backed up through the real use cases to the stand-in running
// as a child process: enqueued, fingerprinted, checked by hash, sent whole or in upload sessions and
// marked in the database, from "send" to every row completed. The reference is curl sending the same
// files one after another over one connection to the same server's plain sink.
//
// Twice: on the machine as it is (`backup_throughput`, curl first), then with the machine kept busy
// by as many spinning processes as it has cores, started and stopped here
// (`backup_throughput_loaded`, against a fresh stand-in and database, between two curl runs under the
// same load whose mean is the reference). Prints the throughputs, the client's peak resident memory
// and the load averages.
#include "async_test.h"
#include "sync_engine_harness.h"

#include "bench_standin.h"
#include "machine_load.h"
#include "process_memory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
struct BenchFile {
    QString path;
    QString name;
    qint64 size = 0;
};

double mbPerSecond(qint64 bytes, qint64 ms) {
    return ms > 0 ? (double(bytes) / (1024.0 * 1024.0)) / (ms / 1000.0) : 0;
}

// Distinct content per file (so that every fingerprint differs), sizes spread evenly in [low, high].
QList<BenchFile> makeFolder(const QString& folder, int photos, int videos) {
    QList<BenchFile> files;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 131 + 7) & 0xff);
    const auto write = [&](const QString& name, qint64 size, int index) {
        const QString path = folder + QLatin1Char('/') + name;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        for (qint64 written = 0, n = 0; written < size; ++n) {
            for (qsizetype i = 0; i < block.size(); i += 4096)
                block[i] = char(index + n + i / 4096);
            std::memcpy(block.data(), &index, sizeof index);
            const qint64 part = std::min<qint64>(block.size(), size - written);
            if (out.write(block.constData(), part) != part)
                return false;
            written += part;
        }
        files.append(BenchFile{path, name, size});
        return true;
    };
    constexpr qint64 kMB = 1024 * 1024;
    for (int i = 0; i < photos; ++i)
        if (!write(QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')),
                   2 * kMB + (2 * kMB * (i % 101)) / 100 + i, i))
            return {};
    for (int i = 0; i < videos; ++i)
        if (!write(QStringLiteral("VID_%1.mp4").arg(i, 5, 10, QLatin1Char('0')),
                   80 * kMB + (40 * kMB * (i % 21)) / 20 + i, photos + i))
            return {};
    // On disk before anything is timed: a pending write-back would slow both sides.
    ::sync();
    return files;
}

// curl: every file one after another over one connection (one process, "next" between transfers).
qint64 curlToSink(const QList<BenchFile>& files, const QUrl& base, const QString& configPath) {
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return -1;
    const QByteArray sink = (base.toString() + QStringLiteral("/sink")).toUtf8();
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i > 0)
            config.write("next\n");
        config.write("url = \"" + sink + "\"\nrequest = \"POST\"\nupload-file = \"" +
                     files.at(i).path.toUtf8() +
                     "\"\noutput = \"/dev/null\"\nheader = \"Expect:\"\nheader = \"Content-Type: "
                     "application/octet-stream\"\nsilent\nfail\n");
    }
    config.close();
    QElapsedTimer clock;
    clock.start();
    const int code = QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-K"), configPath});
    const qint64 ms = clock.elapsed();
    if (code != 0) {
        std::fprintf(stderr, "curl exited with %d\n", code);
        return -1;
    }
    return ms;
}

struct EngineRun {
    qint64 ms = -1;
    double rssBefore = 0;
    double peakRss = 0;
    qsizetype chunked = 0;
};

// The whole backup of the folder through the real engine, against a fresh stand-in and database.
EngineRun backUp(const QList<BenchFile>& files, const QString& dbPath) {
    EngineRun run;
    BenchStandin server;
    // The server's own second hashing of completed sessions is its work, not the client's.
    if (!server.start({0, 1, false}))
        return run;
    SyncEngineHarness h(dbPath, server.baseUrl());
    await(h.tokens->setAuthToken(server.token()));
    run.rssBefore = residentMegabytes();
    run.peakRss = run.rssBefore;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { run.peakRss = std::max(run.peakRss, residentMegabytes()); });
    sampler.start(100);

    // From "send": the folder's files are handed to the queue, then one manual pass sends them all.
    QElapsedTimer clock;
    clock.start();
    QList<EnqueueRequestEntity> requests;
    const QDateTime first = QDateTime::fromSecsSinceEpoch(1700000000);
    for (qsizetype i = 0; i < files.size(); ++i)
        requests.append(EnqueueRequestEntity{files.at(i).path, files.at(i).name, files.at(i).size,
                                             first.addSecs(i * 60), {}, {}, {}});
    const Result<qint64> queued = await(h.repository->enqueue(requests));
    if (!queued.ok()) {
        std::fprintf(stderr, "enqueue failed\n");
        return run;
    }
    await(h.engine->startManual());
    const qint64 ms = clock.elapsed();
    sampler.stop();
    run.peakRss = std::max({run.peakRss, residentMegabytes(), peakResidentMegabytes()});

    qsizetype completed = 0;
    for (const BenchFile& f : files) {
        const std::optional<UploadQueueRow> row = await(h.queue->findByAssetId(f.path));
        if (row && row->status == UploadStatus::completed) {
            ++completed;
            if (row->totalChunks.value_or(0) > 0)
                ++run.chunked;
        } else if (row) {
            std::fprintf(stderr, "%s: status %d, %s\n", qPrintable(f.name), int(row->status),
                         qPrintable(row->lastError.value_or(QString())));
        }
    }
    server.stop();
    if (completed != files.size()) {
        std::fprintf(stderr, "%lld of %lld rows completed\n", (long long)completed, (long long)files.size());
        return run;
    }
    run.ms = ms;
    return run;
}

// curl against a stand-in of its own, started for the run.
qint64 curlRun(const QList<BenchFile>& files, const QString& configPath) {
    BenchStandin server;
    if (!server.start({0, 1, false}))
        return -1;
    return curlToSink(files, server.baseUrl(), configPath);
}
} // namespace

int main(int argc, char** argv) {
    if (const auto served = serveStandinIfAsked(argc, argv))
        return *served;
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\nquillane.*=false"));
    const int photos = argc > 1 ? std::max(0, QByteArray(argv[1]).toInt()) : 1000;
    const int videos = argc > 2 ? std::max(0, QByteArray(argv[2]).toInt()) : 20;

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Pictures"));
    QDir().mkpath(folder);
    QElapsedTimer clock;
    clock.start();
    const QList<BenchFile> files = makeFolder(folder, photos, videos);
    if (files.size() != photos + videos) {
        std::fprintf(stderr, "could not write the folder\n");
        return 1;
    }
    qint64 bytes = 0;
    for (const BenchFile& f : files)
        bytes += f.size;
    std::fprintf(stderr, "folder of %lld files, %.0f MB, written in %lld ms\n", (long long)files.size(),
                 bytes / (1024.0 * 1024.0), (long long)clock.elapsed());
    const QString curlConfig = dir.filePath(QStringLiteral("curl.conf"));

    // As the machine is.
    const QString quietLoad = loadAverage();
    const qint64 curlMs = curlRun(files, curlConfig);
    if (curlMs < 0)
        return 1;
    std::fprintf(stderr, "curl: %lld ms\n", (long long)curlMs);
    const EngineRun quiet = backUp(files, dir.filePath(QStringLiteral("sync.sqlite")));
    if (quiet.ms < 0)
        return 1;
    std::fprintf(stderr, "backup: %lld ms\n", (long long)quiet.ms);

    // Kept busy: both sides under the same load.
    BusyMachine busy;
    busy.start();
    QThread::msleep(2000);
    const QString busyLoadBefore = loadAverage();
    const qint64 curlLoadedBefore = curlRun(files, curlConfig);
    std::fprintf(stderr, "curl under load (%d spinning): %lld ms\n", busy.size(), (long long)curlLoadedBefore);
    const EngineRun loaded = backUp(files, dir.filePath(QStringLiteral("sync-loaded.sqlite")));
    std::fprintf(stderr, "backup under load: %lld ms\n", (long long)loaded.ms);
    const qint64 curlLoadedAfter = curlRun(files, curlConfig);
    std::fprintf(stderr, "curl under load: %lld ms\n", (long long)curlLoadedAfter);
    const QString busyLoadAfter = loadAverage();
    const int spinning = busy.size();
    busy.stop();
    if (curlLoadedBefore < 0 || curlLoadedAfter < 0 || loaded.ms < 0)
        return 1;
    const qint64 curlLoadedMs = (curlLoadedBefore + curlLoadedAfter) / 2;

    const double engine = mbPerSecond(bytes, quiet.ms);
    const double reference = mbPerSecond(bytes, curlMs);
    const double engineLoaded = mbPerSecond(bytes, loaded.ms);
    const double referenceLoaded = mbPerSecond(bytes, curlLoadedMs);
    std::printf("load_average quiet=%s busy_before=%s busy_after=%s spinning=%d\n", qPrintable(quietLoad),
                qPrintable(busyLoadBefore), qPrintable(busyLoadAfter), spinning);
    std::printf("files=%lld bytes=%lld sessions=%lld backup_ms=%lld curl_ms=%lld rss_before=%.1f\n",
                (long long)files.size(), (long long)bytes, (long long)quiet.chunked, (long long)quiet.ms,
                (long long)curlMs, quiet.rssBefore);
    std::printf("loaded backup_ms=%lld curl_ms=%lld,%lld\n", (long long)loaded.ms, (long long)curlLoadedBefore,
                (long long)curlLoadedAfter);
    std::printf("RESULT name=backup_throughput value=%.1f unit=MB/s reference=%.1f ratio=%.2f\n", engine,
                reference, reference > 0 ? engine / reference : 0.0);
    std::printf("RESULT name=backup_throughput_loaded value=%.1f unit=MB/s reference=%.1f ratio=%.2f\n",
                engineLoaded, referenceLoaded, referenceLoaded > 0 ? engineLoaded / referenceLoaded : 0.0);
    std::printf("RESULT name=backup_peak_rss value=%.1f unit=MB\n", std::max(quiet.peakRss, loaded.peakRss));
    return 0;
}
