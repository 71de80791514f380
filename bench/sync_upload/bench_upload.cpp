// Upload throughput of the engine: 1 GiB through a chunked session over loopback to the stand-in,
// which runs as a child process, beside curl posting the same bytes to the same server's plain sink
// in one request. Also the client's peak resident memory while it uploads: bodies are read from the
// file in bounded pieces, never a whole chunk or file at once.
#include "async_test.h"
#include "sync_engine_harness.h"
#include "process_memory.h"

#include "bench_standin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
// curl reads a --data-binary file into memory and refuses one of a full GiB, hence one byte less.
constexpr qint64 kBytes = 1024LL * 1024 * 1024 - 1;

double mbPerSecond(qint64 bytes, qint64 ms) {
    return ms > 0 ? (double(bytes) / (1024.0 * 1024.0)) / (ms / 1000.0) : 0;
}
} // namespace

int main(int argc, char** argv) {
    if (const auto served = serveStandinIfAsked(argc, argv))
        return *served;
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\nquillane.*=false"));

    QTemporaryDir dir;
    BenchStandin server;
    // Speed only: the content was fingerprinted by the client already.
    if (!server.start({0, 1, false}))
        return 1;
    const QUrl base = server.baseUrl();
    const QString token = server.token();

    const QString file = dir.filePath(QStringLiteral("payload.bin"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        QByteArray block(4 * 1024 * 1024, Qt::Uninitialized);
        for (qint64 written = 0, n = 0; written < kBytes; ++n) {
            for (qsizetype i = 0; i < block.size(); i += 64)
                block[i] = char(n + i / 64);
            const qint64 size = std::min<qint64>(block.size(), kBytes - written);
            out.write(block.constData(), size);
            written += size;
        }
        // On disk before anything is timed: a pending write-back would slow the database's commits.
        out.flush();
        ::fsync(out.handle());
    }

    constexpr int kRuns = 3;
    // curl: the same bytes in one request to the plain sink.
    QList<qint64> curlMs;
    QElapsedTimer clock;
    for (int run = 0; run < kRuns; ++run) {
        clock.start();
        const int curl =
            QProcess::execute(QStringLiteral("curl"),
                              {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                               QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("--data-binary"),
                               QStringLiteral("@") + file, base.toString() + QStringLiteral("/sink")});
        curlMs.append(clock.elapsed());
        if (curl != 0) {
            std::fprintf(stderr, "curl exited with %d\n", curl);
            return 1;
        }
    }

    // The engine: one queued row per run whose fingerprint is already known (hashing is not part of
    // the transfer); each run has its own fingerprint, so the server opens a new session each time.
    QList<qint64> engineMs;
    qint64 chunks = 0;
    const double residentBefore = residentMegabytes();
    for (int run = 0; run < kRuns; ++run) {
        SyncEngineHarness h(dir.filePath(QStringLiteral("sync%1.sqlite").arg(run)), base);
        await(h.tokens->setAuthToken(token));
        QList<EnqueueRequestEntity> request{{file,
                                             QStringLiteral("payload.bin"),
                                             kBytes,
                                             QDateTime::fromSecsSinceEpoch(1700000000),
                                             {},
                                             {},
                                             {}}};
        (void)await(h.repository->enqueue(request));
        const UploadQueueRow row = *await(h.queue->findByAssetId(file));
        UploadQueueCompanion fingerprint;
        fingerprint.fileHash = std::optional<QString>(QString(64, QLatin1Char(char('a' + run))));
        (void)await(h.queue->updateFields(row.id, fingerprint));

        clock.restart();
        await(h.engine->startManual());
        engineMs.append(clock.elapsed());
        const UploadQueueRow done = *await(h.queue->findByAssetId(file));
        if (done.status != UploadStatus::completed) {
            std::fprintf(stderr, "upload did not complete (status %d, %s)\n", int(done.status),
                         qPrintable(done.lastError.value_or(QString())));
            return 1;
        }
        chunks = done.totalChunks.value_or(0);
    }
    const double residentPeak = peakResidentMegabytes();
    server.stop();

    const auto median = [](QList<qint64> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    for (int run = 0; run < kRuns; ++run)
        std::printf(
            "run %d: engine %lld chunks in %lld ms (%.1f MB/s); curl one request in %lld ms (%.1f MB/s)\n",
            run + 1, (long long)chunks, (long long)engineMs.at(run), mbPerSecond(kBytes, engineMs.at(run)),
            (long long)curlMs.at(run), mbPerSecond(kBytes, curlMs.at(run)));
    const double engine = mbPerSecond(kBytes, median(engineMs));
    const double reference = mbPerSecond(kBytes, median(curlMs));
    std::printf("client resident memory: %.1f MB before the uploads, %.1f MB at the peak\n", residentBefore,
                residentPeak);
    std::printf("RESULT name=upload_throughput value=%.1f unit=MB/s reference=%.1f ratio=%.2f\n", engine,
                reference, reference > 0 ? engine / reference : 0.0);
    std::printf("RESULT name=upload_peak_rss value=%.1f unit=MB\n", residentPeak);
    return 0;
}
