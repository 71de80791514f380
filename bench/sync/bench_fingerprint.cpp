// Fingerprint throughput of the file hash service on a generated 1 GiB file, against openssl dgst.
#include "data/sync/services/file_hash_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr qint64 kFileSize = 1024LL * 1024 * 1024;

// Blocks until the coroutine has finished by running a local event loop, so the application object
// must exist before the first call.
QString result(QCoro::Task<QString>&& task) {
    return QCoro::waitFor(std::move(task));
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.bin"));
    {
        // The enclosing block closes the file before any hashing, so buffered bytes are flushed
        // and both readers see its full length.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(4 * 1024 * 1024, Qt::Uninitialized);
        // State of a xorshift generator: it must not be zero, because zero shifted and xored stays
        // zero. The fixed seed gives the same bytes on every run, so digests can be compared
        // between runs.
        quint32 x = 2463534242u;
        // The size is a whole number of blocks, 1024 MiB / 4 MiB = 256, so the last write ends
        // exactly at kFileSize.
        for (qint64 written = 0; written < kFileSize; written += block.size()) {
            auto* words = reinterpret_cast<quint32*>(block.data());
            for (qsizetype i = 0; i < block.size() / 4; ++i) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                words[i] = x;
            }
            file.write(block);
        }
    }

    // One warm-up read so both contenders start from the page cache.
    FileHashServiceImpl warm;
    result(warm.sha256OfFile(path));

    FileHashServiceImpl service;
    QElapsedTimer timer;
    timer.start();
    const QString ours = result(service.sha256OfFile(path));
    const double oursSeconds = timer.nsecsElapsed() / 1e9;

    QProcess openssl;
    // The reference time includes starting the openssl process as well as its hashing.
    timer.restart();
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), path});
    openssl.waitForFinished(-1);
    const double refSeconds = timer.nsecsElapsed() / 1e9;
    const QString refOut = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();

    // Decimal megabytes: 1,073,741,824 bytes are 1073.7 MB, so a run of 2 s would give 536.9 MB/s.
    const double mb = kFileSize / 1e6;
    const double oursRate = mb / oursSeconds;
    const double refRate = mb / refSeconds;
    std::printf("service: %s %.3f s\n", qPrintable(ours), oursSeconds);
    std::printf("openssl: %s %.3f s\n", qPrintable(refOut), refSeconds);
    // openssl prints a label before the digest, so only the end of its output is compared.
    std::printf("match: %s\n", refOut.endsWith(ours) ? "yes" : "NO");
    std::printf("RESULT name=fingerprint_throughput value=%.1f unit=MB/s reference=%.1f ratio=%.3f\n",
                oursRate, refRate, oursRate / refRate);
    return refOut.endsWith(ours) ? 0 : 1;
}
