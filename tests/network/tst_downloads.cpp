// The one download path: a body streamed to a hidden temporary beside its target and moved into
// place without replacing anything, against a raw loopback server that scripts exact bytes
// (lengths that lie, connections cut mid-body).
#include "async_test.h"
#include "raw_http_server.h"
#include "test_api_client.h"

#include "core/files/file_placement.h"
#include "core/network/download_file.h"
#include "core/network/unfinished_downloads.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>
#include <zlib.h>

namespace {

// Fills `size` bytes with a repeatable run of letters. Stepping by 7 visits all 26 letters before
// repeating, and `i / 997` shifts the run by one every 997 bytes: byte 0 is 'a', byte 1 is 'h',
// byte 997 is 'm' where the plain step would give 'l'. The sequence therefore repeats after 26 *
// 997 = 25922 bytes instead of 26, which makes a lost or doubled block much more likely to show in
// a comparison.
QByteArray pattern(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 997) % 26);
    return bytes;
}

// Holds how a call ended. sendCatching sets exactly one of the two when it returns: `response` on
// success, `error` when a TransportError was thrown. Tests check the one they expect and use the
// other for the failure text.
struct Outcome {
    std::optional<HttpResponse> response;
    std::optional<TransportError> error;
};

// Turns a thrown TransportError into a value, so a test can inspect it after the wait. The client
// and the request are taken by value because the coroutine frame must own them across the
// suspension. An exception of another type is not caught here and passes on to whoever awaits the
// task.
QCoro::Task<Outcome> sendCatching(std::shared_ptr<IHttpClient> client, HttpRequest request) {
    Outcome outcome;
    try {
        QCoro::Task<HttpResponse> sending = client->send(std::move(request));
        HttpResponse response = co_await std::move(sending);
        outcome.response = response;
    } catch (const TransportError& error) {
        outcome.error = error;
    }
    co_return outcome;
}

// Builds the plain streamed request; tests add `expectedSize`, `replaceExisting`, a cancel token
// or a progress callback to the result before running it. `path` receives a whole URL, which lets
// a test aim the same client at a server other than its own.
HttpRequest download(const QUrl& from, const QString& to) {
    HttpRequest request;
    request.path = from.toString();
    request.responseType = HttpResponseType::Stream;
    request.downloadTo = to;
    request.inactivityTimeout = std::chrono::milliseconds(10000);
    return request;
}

// Every file in the folder, hidden ones included.
QStringList filesIn(const QString& folder) {
    // QDir leaves out dot-files unless asked, so without QDir::Hidden a forgotten temporary would
    // go unnoticed and the "leaves nothing" checks would pass wrongly.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The journal folder is not part of a Harness: all tests here look at the same one, so a record
// left by one test makes the emptiness check of another fail. A folder that does not exist yet
// lists as empty.
QStringList journalEntries() {
    return QDir(UnfinishedDownloads::folder()).entryList(QDir::Files | QDir::Hidden);
}

// Each test builds its own, which gives it a fresh server, client and folder. `server` must stay
// declared before `client`, because members are initialised in that order and the client's
// initialiser asks the server for its URL. The folder and what is in it go away with the harness.
struct Harness : TestApiClient {
    RawHttpServer server;
    std::shared_ptr<ApiHttpClient> client = makeClient(server.url(QString()));
    QTemporaryDir dir;

    QString target(const QString& name = QStringLiteral("photo.jpg")) const { return dir.filePath(name); }
    // Waits for the coroutine to end and returns its Outcome, so the tests read as straight-line
    // code and can check the disk right after the call.
    Outcome run(HttpRequest request) { return await(sendCatching(client, std::move(request))); }
};

} // namespace

// Lets the reply type travel through the QVariant-based test table, so it must come before the
// addColumn and QFETCH uses below. The macro specialises a Qt template and has to stand at global
// scope, which is why the unnamed namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(RawHttpReply)

namespace {
// `bytes` compressed as gzip (windowBits 31), zlib-wrapped deflate (15) or bare deflate (-15).
QByteArray compressed(const QByteArray& bytes, int windowBits) {
    // Zeroed fields leave the allocator callbacks null, which tells zlib to use its own.
    z_stream s{};
    deflateInit2(&s, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is asked after deflateInit2 because the bound depends on the chosen wrapper and
    // settings. With that much room a single deflate call with Z_FINISH takes in the whole input,
    // so no output loop is needed; the buffer is then trimmed to `total_out`.
    QByteArray out(int(deflateBound(&s, uLong(bytes.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    s.avail_in = uInt(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return out;
}

// Content-Length is the size of the encoded body, not of what it decodes to. The head is built
// first because `body` is moved away afterwards.
RawHttpReply encodedReply(const QByteArray& encoding, QByteArray body) {
    RawHttpReply reply;
    reply.head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Encoding: " + encoding +
                 "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size());
    reply.body = std::move(body);
    return reply;
}
} // namespace

// Qt Test runs each private slot as a test, and one with a `_data` partner once per row of its
// table. A failed QVERIFY or QCOMPARE returns from the function it stands in, so inside a lambda
// it ends just that lambda while the test goes on, already marked as failed.
class TestDownloads : public QObject {
    Q_OBJECT

private slots:
    void completeBodyLandsUnderItsName_data() {
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Content-Length") << true << false;
        QTest::newRow("no Content-Length, expected size") << false << true;
        // Here nothing tells the size in advance, so the test does not check the reported total,
        // only the bytes and the final count.
        QTest::newRow("no Content-Length, no expected size") << false << false;
    }
    void completeBodyLandsUnderItsName() {
        QFETCH(bool, announced);
        QFETCH(bool, expected);
        Harness h;
        // 3 MiB and 17 bytes, 3145745 in all: large enough to arrive in many pieces, and the odd
        // tail leaves a last piece that fills no round-sized buffer.
        const QByteArray body = pattern(3 * 1024 * 1024 + 17);
        h.server.script = [&](const QByteArray&) { return RawHttpReply::ok(body, -1, announced); };
        HttpRequest request = download(h.server.url(QStringLiteral("/original/1")), h.target());
        if (expected)
            request.expectedSize = body.size();
        qint64 lastDone = 0;
        qint64 lastTotal = 0;
        request.onReceiveProgress = [&](qint64 done, qint64 total) {
            QVERIFY(done >= lastDone);
            lastDone = done;
            lastTotal = total;
        };
        const Outcome outcome = h.run(request);
        QVERIFY2(outcome.response, outcome.error ? qPrintable(outcome.error->message()) : "");
        // The bytes went to the file, so the response must not carry them in memory as well.
        QVERIFY(outcome.response->body.isEmpty());
        QFile file(h.target());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
        // The last progress call has to report the whole body; a final piece written without a
        // report would leave `lastDone` short.
        QCOMPARE(lastDone, body.size());
        if (announced || expected)
            QCOMPARE(lastTotal, body.size());
        QCOMPARE(filesIn(h.dir.path()), QStringList{QStringLiteral("photo.jpg")});
        QVERIFY(journalEntries().isEmpty());
        // The download asks for the body as stored, so Content-Length counts the bytes written.
        QVERIFY(h.server.requestHeads.constLast().toLower().contains("accept-encoding: identity"));
    }

    // Bytes a server sends past its Content-Length are not part of the response (HTTP framing ends
    // the body there): the file holds exactly the announced body, never the excess.
    void bytesPastContentLengthStayOutOfTheFile() {
        Harness h;
        const QByteArray body = pattern(6000);
        // Sends 6000 bytes under a Content-Length of 4000, so the last 2000 must not reach the
        // file.
        h.server.script = [&](const QByteArray&) { return RawHttpReply::ok(body, 4000); };
        const Outcome outcome = h.run(download(h.server.url(QStringLiteral("/padded")), h.target()));
        QVERIFY(outcome.response);
        QFile file(h.target());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body.left(4000));
    }

    void emptyBodyGivesAnEmptyFile() {
        Harness h;
        h.server.script = [](const QByteArray&) { return RawHttpReply::ok({}); };
        const Outcome outcome = h.run(download(h.server.url(QStringLiteral("/empty")), h.target()));
        QVERIFY(outcome.response);
        // QFileInfo gives size 0 for a missing file too, so this check alone proves little; the
        // folder listing below is what shows that the empty file was really created.
        QCOMPARE(QFileInfo(h.target()).size(), 0);
        QCOMPARE(filesIn(h.dir.path()), QStringList{QStringLiteral("photo.jpg")});
    }

    // Every way a download can go wrong fails the call and leaves no file, final or temporary.
    void failureLeavesNothing_data() {
        QTest::addColumn<RawHttpReply>("reply");
        QTest::addColumn<qint64>("expectedSize");
        QTest::addColumn<QString>("message");
        const QByteArray body = pattern(2 * 1024 * 1024);
        RawHttpReply cut = RawHttpReply::ok(body);
        cut.cutAfter = 700000;
        // Without a Content-Length a closed connection looks like the normal end of the body. Only
        // the expected size, 2097152 bytes against the 700000 sent, can reveal the cut, hence the
        // different message in its row.
        RawHttpReply cutUnannounced = RawHttpReply::ok(body, -1, false);
        cutUnannounced.cutAfter = 700000;
        QTest::newRow("short body: fewer bytes than Content-Length")
            << RawHttpReply::ok(body.left(1000), 5000) << qint64(-1)
            << QStringLiteral("ended after 1000 of 5000");
        QTest::newRow("dropped connection mid-body") << cut << qint64(-1) << QStringLiteral("ended after");
        QTest::newRow("dropped connection, expected size known")
            << cutUnannounced << qint64(body.size()) << QStringLiteral("not the expected");
        // The Content-Length of 3000 is true here, so the transfer itself is complete and only the
        // caller's expected 4000 makes it a failure.
        QTest::newRow("short body: fewer bytes than expected")
            << RawHttpReply::ok(body.left(3000)) << qint64(4000)
            << QStringLiteral("3000 bytes, not the expected 4000");
        // With no length announced, the excess can be noticed only as bytes arrive. The next row
        // announces 2097152 up front, and both must end in the same message.
        QTest::newRow("long body: more bytes than expected")
            << RawHttpReply::ok(body, -1, false) << qint64(4000)
            << QStringLiteral("longer than the expected 4000");
        QTest::newRow("long body: Content-Length above the expected size")
            << RawHttpReply::ok(body) << qint64(4000) << QStringLiteral("longer than the expected 4000");
        QTest::newRow("error status")
            << RawHttpReply::status(404, "Not Found", R"({"error_code":"FILE_NOT_FOUND"})") << qint64(-1)
            << QStringLiteral("Bad response: 404");
    }
    void failureLeavesNothing() {
        QFETCH(RawHttpReply, reply);
        QFETCH(qint64, expectedSize);
        QFETCH(QString, message);
        Harness h;
        h.server.script = [&](const QByteArray&) { return reply; };
        HttpRequest request = download(h.server.url(QStringLiteral("/original/2")), h.target());
        // -1 in the table means the caller knows no size, and the request's field is then left
        // untouched.
        if (expectedSize >= 0)
            request.expectedSize = expectedSize;
        const Outcome outcome = h.run(request);
        QVERIFY(!outcome.response);
        QVERIFY(outcome.error);
        QVERIFY2(outcome.error->message().contains(message), qPrintable(outcome.error->message()));
        // Checked after each kind of failure: neither the target nor a hidden temporary may
        // remain, and the journal must have dropped its record as well.
        QCOMPARE(filesIn(h.dir.path()), QStringList());
        QVERIFY(journalEntries().isEmpty());
    }

    // A server that compresses the body although asked for it as stored: the file gets the decoded
    // bytes, the progress has no total (the length counts the compressed bytes), and a body that does
    // not decode whole, or an encoding that cannot be decoded, fails and leaves nothing.
    void compressedBodyIsDecoded_data() {
        QTest::addColumn<RawHttpReply>("reply");
        // Because empty stands for failure, a body that correctly decodes to nothing cannot be
        // written as a row in this table.
        QTest::addColumn<QByteArray>("decoded"); // empty: the download fails
        const QByteArray body = pattern(3 * 1024 * 1024 + 101);
        const QByteArray gz = compressed(body, 31);
        // A small body that inflates to 48 MiB goes to the file a bounded piece at a time.
        const QByteArray zeros(48 * 1024 * 1024, '\0');
        QTest::newRow("gzip") << encodedReply("gzip", gz) << body;
        QTest::newRow("x-gzip") << encodedReply("x-gzip", gz) << body;
        QTest::newRow("deflate in its zlib wrapper") << encodedReply("deflate", compressed(body, 15)) << body;
        // Same header as the row above but no zlib wrapper, so the two forms can be told apart
        // only by the bytes themselves.
        QTest::newRow("bare deflate") << encodedReply("deflate", compressed(body, -15)) << body;
        // A gzip body may consist of several members one after another. A decoder that stopped at
        // the end of the first would lose "tail".
        QTest::newRow("two gzip members") << encodedReply("gzip", gz + compressed("tail", 31)) << body + "tail";
        QTest::newRow("highly compressed") << encodedReply("gzip", compressed(zeros, 31)) << zeros;
        QByteArray corrupt = gz;
        // Changes the 60 bytes from 200 to 259, well past the 10-byte gzip header. The body still
        // looks like gzip at its start, and the damage must be found while decoding or by the
        // checksum at the end.
        for (qsizetype i = 200; i < 260; ++i)
            corrupt[i] = char(corrupt[i] ^ 0x5a);
        QTest::newRow("corrupt gzip") << encodedReply("gzip", corrupt) << QByteArray();
        // encodedReply measures the halved body, so Content-Length agrees with what is sent. Only
        // the unfinished gzip stream shows that something is missing.
        QTest::newRow("gzip cut short with its length") << encodedReply("gzip", gz.left(gz.size() / 2))
                                                        << QByteArray();
        QTest::newRow("an encoding that cannot be decoded") << encodedReply("br", gz) << QByteArray();
        // The body really is compressed twice, yet a list of encodings must be refused; decoding
        // one layer would leave gzip data in the file under the target's name.
        QTest::newRow("two encodings") << encodedReply("gzip, gzip", compressed(gz, 31)) << QByteArray();
    }
    void compressedBodyIsDecoded() {
        QFETCH(RawHttpReply, reply);
        QFETCH(QByteArray, decoded);
        Harness h;
        h.server.script = [&](const QByteArray&) { return reply; };
        HttpRequest request = download(h.server.url(QStringLiteral("/part/1")), h.target(QStringLiteral("part.zip")));
        QList<qint64> totals;
        qint64 lastDone = 0;
        request.onReceiveProgress = [&](qint64 done, qint64 total) {
            totals.append(total);
            lastDone = done;
        };
        const Outcome outcome = h.run(request);
        if (decoded.isEmpty()) {
            QVERIFY(outcome.error);
            QCOMPARE(filesIn(h.dir.path()), QStringList());
            QVERIFY(journalEntries().isEmpty());
            return;
        }
        QVERIFY2(outcome.response, outcome.error ? qPrintable(outcome.error->message()) : "");
        QFile file(h.target(QStringLiteral("part.zip")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.size(), decoded.size());
        QVERIFY(file.readAll() == decoded);
        // `done` counts decoded bytes, the ones written to the file, not those received.
        QCOMPARE(lastDone, decoded.size());
        // Guards the next line: with no progress calls both lists would be empty and compare
        // equal.
        QVERIFY(!totals.isEmpty());
        // Compares with a list of the same length filled with -1, so each single call must have
        // reported the total as unknown.
        QCOMPARE(totals, QList<qint64>(totals.size(), -1));
        QCOMPARE(filesIn(h.dir.path()), QStringList{QStringLiteral("part.zip")});
    }

    void cancelMidBodyLeavesNothing() {
        Harness h;
        // The reply's bounded buffer keeps the rest of the body in the socket until it is read.
        const QByteArray body = pattern(32 * 1024 * 1024);
        h.server.script = [&](const QByteArray&) { return RawHttpReply::ok(body); };
        HttpRequest request = download(h.server.url(QStringLiteral("/original/3")), h.target());
        request.cancelToken = std::make_shared<HttpCancelToken>();
        bool sawTemporary = false;
        request.onReceiveProgress = [&](qint64 done, qint64) {
            // The callback may run again after the cancel; returning then keeps a later look at
            // the folder from overwriting `sawTemporary`. At 1 MiB of 32 most of the body is still
            // to come, so the cancel truly lands mid-transfer.
            if (done < 1024 * 1024 || request.cancelToken->isCancelled())
                return;
            sawTemporary = !filesIn(h.dir.path()).isEmpty();
            // `run` gets a copy of the request, but the token is a shared pointer, so cancelling
            // through the test's own request reaches the copy being sent.
            request.cancelToken->cancel();
        };
        const Outcome outcome = h.run(request);
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), TransportErrorKind::Cancel);
        // Shows that a temporary did exist, without which the empty folder below would prove
        // nothing.
        QVERIFY(sawTemporary);
        QCOMPARE(filesIn(h.dir.path()), QStringList());
        QVERIFY(journalEntries().isEmpty());
    }

    void existingFileIsKeptAndTheCallFails() {
        Harness h;
        h.server.script = [](const QByteArray&) { return RawHttpReply::ok(pattern(5000)); };
        QFile existing(h.target());
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("the user's own photo");
        // Closing flushes the text to disk before the download starts, and lets the same QFile be
        // reopened for reading afterwards.
        existing.close();
        const Outcome outcome = h.run(download(h.server.url(QStringLiteral("/original/4")), h.target()));
        QVERIFY(outcome.error);
        QVERIFY2(outcome.error->message().contains(QStringLiteral("already exists")),
                 qPrintable(outcome.error->message()));
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("the user's own photo"));
        QCOMPARE(filesIn(h.dir.path()), QStringList{QStringLiteral("photo.jpg")});
    }

    // The save dialog asked and the user agreed: only then is the file replaced.
    void confirmedReplacementReplaces() {
        Harness h;
        const QByteArray body = pattern(5000);
        h.server.script = [&](const QByteArray&) { return RawHttpReply::ok(body); };
        QFile existing(h.target());
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        HttpRequest request = download(h.server.url(QStringLiteral("/original/5")), h.target());
        request.replaceExisting = true;
        const Outcome outcome = h.run(request);
        QVERIFY(outcome.response);
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), body);
        QCOMPARE(filesIn(h.dir.path()), QStringList{QStringLiteral("photo.jpg")});
    }

    void missingFolderFails() {
        Harness h;
        h.server.script = [](const QByteArray&) { return RawHttpReply::ok(pattern(10)); };
        const Outcome outcome = h.run(
            download(h.server.url(QStringLiteral("/x")), h.dir.filePath(QStringLiteral("gone/photo.jpg"))));
        QVERIFY(outcome.error);
        // The folder "gone" is never created, and the call must fail before any request goes out.
        QVERIFY(h.server.requestHeads.isEmpty());
    }

    // The bearer token goes only to the server's origin, and a redirect may not lead elsewhere.
    void tokenStaysWithTheServer() {
        Harness h;
        // A second server running at the same time, and so a different origin from the client's
        // own.
        RawHttpServer foreign;
        foreign.script = [](const QByteArray&) { return RawHttpReply::ok(pattern(100)); };
        h.server.script = [&](const QByteArray& head) {
            if (head.startsWith("GET /away"))
                return RawHttpReply{"HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: " +
                                        foreign.url(QStringLiteral("/file")).toEncoded(),
                                    {}};
            return RawHttpReply::ok(pattern(100));
        };
        await(h.tokens->setAuthToken(QStringLiteral("secret-token")));

        QVERIFY(
            h.run(download(h.server.url(QStringLiteral("/own")), h.target(QStringLiteral("a")))).response);
        QVERIFY(h.server.requestHeads.constLast().contains("Authorization: Bearer secret-token"));

        QVERIFY(
            h.run(download(foreign.url(QStringLiteral("/file")), h.target(QStringLiteral("b")))).response);
        // Header names are case-insensitive, so the head is lowered first; otherwise a differently
        // written header would slip past the check.
        QVERIFY(!foreign.requestHeads.constLast().toLower().contains("authorization"));

        // The direct download to "b" already reached the foreign server, so the count is compared
        // rather than expected to be zero. An unchanged count shows that the redirect was not
        // followed at all, not merely followed without the token.
        const int before = int(foreign.requestHeads.size());
        const Outcome redirected =
            h.run(download(h.server.url(QStringLiteral("/away")), h.target(QStringLiteral("c"))));
        QVERIFY(redirected.error);
        QCOMPARE(int(foreign.requestHeads.size()), before);
        QVERIFY(!QFile::exists(h.target(QStringLiteral("c"))));
    }

    // What waits for the disk is bounded: past the bound the file has no room, so the reader pauses.
    void fileBoundsWhatWaitsForTheDisk() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("video.mp4"));
        DownloadFile file(target, false);
        QVERIFY(file.open());
        QVERIFY(QFileInfo(file.temporaryPath())
                    .fileName()
                    .startsWith(QLatin1String(FilePlacement::kTemporaryPrefix)));
        const QByteArray chunk = pattern(256 * 1024);
        QByteArray expected;
        // Stops only when `room()` reaches 0, so this loop would never end if the file set no
        // bound.
        while (file.room() > 0) {
            file.append(chunk);
            expected += chunk;
        }
        // Room is checked before a whole chunk is appended, so a single free byte still admits
        // 262144 bytes. The queue may therefore pass the bound by up to one chunk, but not by
        // more.
        QVERIFY(file.queuedBytes() <= DownloadFile::kMaxPendingBytes + chunk.size());
        // Until `finish()` the data lives under the temporary name only; a half-written file must
        // not be visible as the target.
        QVERIFY(!QFile::exists(target));
        QSignalSpy room(&file, &DownloadFile::roomAvailable);
        // Runs the event loop until the signal comes, or fails after QSignalSpy's default five
        // seconds. This is the reader's cue to go on, so there must be room again once it has
        // arrived.
        QVERIFY(room.wait());
        QVERIFY(file.room() > 0);
        // An empty string means success; otherwise the result is the error text.
        const QString error = await(file.finish());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), expected);
        QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("video.mp4")});
    }

    // A crash leaves a temporary and its record; the next start removes both, and nothing else.
    void nextStartRemovesLeftovers() {
        QTemporaryDir dir;
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForFinished());
        const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
        QString temporary;
        QString error;
        // The path and any error text come back through the pointers, and the result is an open
        // descriptor. It is closed at once because the test needs only the file on disk.
        const int fd = FilePlacement::createTemporary(dir.path(), &temporary, &error);
        QVERIFY(fd >= 0);
        ::close(fd);
        // An ordinary file with a record of its own below: being named in the journal must not be
        // enough to get a file deleted.
        const QString notOurs = dir.filePath(QStringLiteral("holiday.jpg"));
        QFile(notOurs).open(QIODevice::WriteOnly);
        // Opening a QFile for writing does not create missing folders, so the journal folder has
        // to exist before records are written into it.
        QDir().mkpath(UnfinishedDownloads::folder());
        // Writes a journal record by hand: the entry is named after a process id and a suffix,
        // such as "4321-aa", and contains the path in the file system's encoding.
        const auto record = [](const QString& name, const QString& path) {
            QFile entry(UnfinishedDownloads::folder() + QLatin1Char('/') + name);
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write(QFile::encodeName(path));
        };
        record(QStringLiteral("%1-aa").arg(deadPid), temporary);
        record(QStringLiteral("%1-bb").arg(deadPid), notOurs);
        // A download of this very process is still under way: its temporary stays.
        const QString live =
            UnfinishedDownloads::remember(dir.filePath(QStringLiteral(".quillane-partial-live")));
        // Creates the file that the live record names, so that its survival can be checked.
        QFile(dir.filePath(QStringLiteral(".quillane-partial-live"))).open(QIODevice::WriteOnly);

        // The result counts removed temporaries, not records: 1, although both records of the
        // ended process disappear, as the journal check below shows.
        QCOMPARE(UnfinishedDownloads::removeLeftovers(), 1);
        QVERIFY(!QFile::exists(temporary));
        QVERIFY(QFile::exists(notOurs));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral(".quillane-partial-live"))));
        QCOMPARE(journalEntries(), QStringList{QFileInfo(live).fileName()});
        // The journal outlives this test, and others require it to be empty, so the live record is
        // taken out by hand.
        UnfinishedDownloads::forget(live);
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop that networking and
// signals need without requiring a display.
QTEST_GUILESS_MAIN(TestDownloads)
#include "tst_downloads.moc"
