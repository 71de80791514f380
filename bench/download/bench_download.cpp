// Download throughput and memory of the one download path: 1 GiB over loopback into a file, beside
// curl fetching the same body from the same server in the same run. The server is a small
// streaming HTTP/1.1 server in a child process (this program with --serve), not the stand-in.
// Files go to a memory file system when there is one, so the figure is the transfer's and not the
// disk's (curl does not sync its file; the download path does).
#include "async_test.h"
#include "test_api_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr qint64 kBytes = 1024LL * 1024 * 1024;
// An odd count, so the median is a measured run: index 3 / 2 = 1 of the sorted times.
constexpr int kRuns = 3;

// Answers every request with kBytes of generated body, one thread per connection.
void serveConnection(int fd) {
    std::string head;
    char buffer[4096];
    // Searching the whole accumulated head finds the blank line even when it is split across two
    // reads. The request's path and headers are never examined.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            ::close(fd);
            return;
        }
        head.append(buffer, static_cast<size_t>(n));
    }
    const std::string reply =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
        std::to_string(kBytes) + "\r\nConnection: close\r\n\r\n";
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char('a' + i % 23);
    // A send may take fewer bytes than offered, so progress follows its return value. The last
    // piece is cut to what remains, which keeps the body within the announced Content-Length.
    for (qint64 sent = 0; sent < kBytes;) {
        const size_t size = static_cast<size_t>(std::min<qint64>(qint64(block.size()), kBytes - sent));
        const ssize_t n = ::send(fd, block.data(), size, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += n;
    }
    ::shutdown(fd, SHUT_WR);
    // Drains input until the client closes its side: closing a socket with unread data can reset
    // the connection and cost the client the tail of the body.
    while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
    ::close(fd);
}

// Runs in the child process until the parent kills it; it returns, with 1, only when setup or
// accept fails. The info file is how the parent learns the port.
int serve(const QString& infoFile) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0)
        return 1;
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    QFile info(infoFile);
    if (!info.open(QIODevice::WriteOnly))
        return 1;
    // Written only after listen has succeeded, so a parent that reads the port can connect even
    // before the first accept.
    info.write(QByteArray::number(ntohs(address.sin_port)) + '\n');
    info.close();
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            return 1;
        std::thread(serveConnection, fd).detach();
    }
}

// Current resident memory, or 0 when it cannot be read. A line "VmRSS: 5120 kB" loses its
// six-character label, is trimmed to "5120 kB" and yields 5120.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// A megabyte here is 1024 × 1024 bytes: 1 GiB in 2000 ms gives 512. A time of 0 ms gives 0 instead
// of a division by zero.
double mbPerSecond(qint64 bytes, qint64 ms) {
    return ms > 0 ? (double(bytes) / (1024.0 * 1024.0)) / (ms / 1000.0) : 0;
}

// Returns an empty string on success and the message of a TransportError otherwise; other
// exceptions pass through to the caller. The parameters are taken by value so that the coroutine
// frame owns them while it is suspended.
QCoro::Task<QString> download(std::shared_ptr<IHttpClient> client, QUrl url, QString target) {
    HttpRequest request;
    request.path = url.toString();
    request.responseType = HttpResponseType::Stream;
    request.downloadTo = target;
    request.expectedSize = kBytes;
    try {
        QCoro::Task<HttpResponse> sending = client->send(std::move(request));
        co_await std::move(sending);
    } catch (const TransportError& error) {
        co_return QString(error.message());
    }
    co_return QString();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--serve")
        return serve(QString::fromLocal8Bit(argv[2]));
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\nquillane.*=false"));

    // "--folder DIR" measures on another file system (a disk: the sync of 1 GiB then counts too).
    const QStringList args = QCoreApplication::arguments();
    const qsizetype folderArg = args.indexOf(QStringLiteral("--folder"));
    const QString memoryFolder = QStringLiteral("/dev/shm");
    // An explicit folder wins, then the memory file system if it is a writable directory, then the
    // temporary folder. A trailing "--folder" without a value is ignored.
    const QString parent = folderArg > 0 && folderArg + 1 < args.size() ? args.at(folderArg + 1)
                           : QFileInfo(memoryFolder).isDir() && QFileInfo(memoryFolder).isWritable()
                               ? memoryFolder
                               : QDir::tempPath();
    QTemporaryDir dir(parent + QStringLiteral("/bench_download-XXXXXX"));
    const QString infoPath = dir.filePath(QStringLiteral("server.txt"));
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedChannels);
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), infoPath});
    QElapsedTimer wait;
    wait.start();
    // Existence alone is not enough: the child creates the file before the port is in it, so the
    // size must be nonzero too.
    while (!QFileInfo::exists(infoPath) || QFileInfo(infoPath).size() == 0) {
        if (wait.elapsed() > 10000) {
            std::fprintf(stderr, "the server did not start\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QFile infoFile(infoPath);
    infoFile.open(QIODevice::ReadOnly);
    const QUrl url(
        QStringLiteral("http://127.0.0.1:%1/blob").arg(QString::fromLatin1(infoFile.readLine().trimmed())));
    const QString target = dir.filePath(QStringLiteral("download.bin"));

    QList<qint64> curlMs;
    QElapsedTimer clock;
    for (int run = 0; run < kRuns; ++run) {
        // Each run starts without the file, so a leftover from the previous run cannot satisfy the
        // size check.
        QFile::remove(target);
        clock.start();
        const int curl = QProcess::execute(
            QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url.toString()});
        curlMs.append(clock.elapsed());
        if (curl != 0 || QFileInfo(target).size() != kBytes) {
            std::fprintf(stderr, "curl failed (%d)\n", curl);
            return 1;
        }
    }

    TestApiClient services;
    // Without its path the address is just scheme, host and port; the request itself carries the
    // full address.
    std::shared_ptr<IHttpClient> client = services.makeClient(url.adjusted(QUrl::RemovePath));
    QList<qint64> clientMs;
    qint64 baselineKiB = 0;
    qint64 peakKiB = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peakKiB = std::max(peakKiB, residentKiB()); });
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(target);
        // The baseline is taken once, before the first download, so the growth reported also
        // includes memory kept from one run to the next.
        if (run == 0) {
            baselineKiB = residentKiB();
            peakKiB = baselineKiB;
        }
        sampler.start(20);
        clock.start();
        const QString error = await(download(client, url, target));
        clientMs.append(clock.elapsed());
        sampler.stop();
        // One more reading after the timer stops catches growth since its last tick.
        peakKiB = std::max(peakKiB, residentKiB());
        if (!error.isEmpty() || QFileInfo(target).size() != kBytes) {
            std::fprintf(stderr, "the download failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    QFile::remove(target);
    server.kill();
    server.waitForFinished(3000);

    // Takes the list by value, so sorting leaves the callers' run order intact for the per-run
    // lines below.
    const auto median = [](QList<qint64> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    for (int run = 0; run < kRuns; ++run)
        std::printf("run %d: download path %lld ms (%.1f MB/s); curl %lld ms (%.1f MB/s)\n", run + 1,
                    (long long)clientMs.at(run), mbPerSecond(kBytes, clientMs.at(run)),
                    (long long)curlMs.at(run), mbPerSecond(kBytes, curlMs.at(run)));
    const double ours = mbPerSecond(kBytes, median(clientMs));
    const double reference = mbPerSecond(kBytes, median(curlMs));
    std::printf("RESULT name=download_throughput value=%.1f unit=MB/s reference=%.1f ratio=%.2f\n", ours,
                reference, reference > 0 ? ours / reference : 0.0);
    // Peak minus baseline is in KiB: a growth of 20480 prints as 20.0 MiB.
    std::printf("RESULT name=download_rss_growth value=%.1f unit=MiB\n", (peakKiB - baselineKiB) / 1024.0);
    return 0;
}
