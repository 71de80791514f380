// The upload transport against a raw TCP server that answers with scripted bytes: framing of
// answers, connection reuse and its retry, refusals before the body is read, the limits of each
// phase, proxies, TLS, and failures.
#include "async_test.h"

#include "core/network/curl_upload_transport.h"
#include "core/network/network_http_client.h"

#include <QNetworkProxy>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace {

// One request as the server read it.
struct SeenRequest {
    // Runs from the request line up to and including the empty line that ends the headers.
    QByteArray head;
    // Stays empty when the server answers after the head, since the body is then thrown away.
    QByteArray body;
    // Counts from 1 in the order of acceptance, so two requests with the same number shared a
    // connection.
    int connection = 0;
};

// What the server does once it has a request (or, with answerAfterHead, only its head).
struct Answer {
    // The scripts fill these fields by position, so their order matters: {bytes, closeAfter,
    // silent, delayMs, stall}. When several are set, onData tests stall first, then silent, then
    // delayMs; closeAfter counts only for an answer written at once.
    QByteArray bytes;
    bool closeAfter = false;
    bool silent = false; // writes nothing, keeps the connection open
    int delayMs = 0;     // the server works this long before it answers
    bool stall = false;  // stops reading, so the client's body backs up
};

// Works through signals on the test's own thread, so it makes progress only while that thread runs
// its event loop. Connections are accepted in the constructor's lambda, their bytes are gathered
// and cut into requests by onData, and script chooses what happens to each request.
class RawServer : public QObject {
public:
    // Must be set before the first request arrives, as calling an empty function throws. The index
    // starts at 0 and runs on across connections.
    std::function<Answer(int requestIndex)> script;
    bool answerAfterHead = false; // answer without reading the body (a refusal)
    QList<SeenRequest> seen;
    int connections = 0;

    // With a configuration, the server speaks TLS.
    explicit RawServer(std::optional<QSslConfiguration> tls = std::nullopt) {
        if (tls) {
            // QSslServer is a QTcpServer, so everything after this choice works the same with and
            // without TLS.
            auto ssl = std::make_unique<QSslServer>();
            ssl->setSslConfiguration(*tls);
            m_server = std::move(ssl);
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        // Takes connections until none is pending. It hangs on two signals that may both announce
        // the same connection; the second call then finds the queue empty and does nothing.
        const auto accept = [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                const int id = ++connections;
                // One buffer per connection, shared with the readyRead handler, so a request
                // arriving in several pieces is put together and two connections never mix their
                // bytes.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket, buffer, id] { onData(socket, *buffer, id); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                m_sockets.append(socket);
                // Bytes may have come in before readyRead was connected, and no signal would
                // announce those again; without this call such a request could wait for ever.
                if (socket->bytesAvailable() > 0)
                    onData(socket, *buffer, id);
            }
        };
        QObject::connect(m_server.get(), &QTcpServer::newConnection, this, accept);
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, accept);
        // Port 0 lets the system pick a free one, which url() then reads back; a fixed port could
        // clash with another program.
        QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
        m_scheme = tls ? QStringLiteral("https") : QStringLiteral("http");
    }
    // The path goes in last on purpose: a path such as "?x=a%20b" contains what looks like a place
    // marker, and a further arg() call would replace its %20. An empty path gives the bare
    // address, from which tests take the port.
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(m_scheme).arg(m_server->serverPort()).arg(path));
    }
    // Closes every open connection, as a server does with idle ones.
    void closeAll() {
        for (const QPointer<QTcpSocket>& socket : m_sockets)
            if (socket)
                socket->close();
    }

private:
    // Adds the new bytes to the connection's buffer and serves the complete requests in it, one
    // per turn of the loop. With half a head or half a body it returns and goes on from the same
    // buffer when more arrives.
    void onData(QTcpSocket* socket, QByteArray& buffer, int connection) {
        buffer += socket->readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer.left(end + 4);
            // A request without Content-Length counts as having no body. The name with its colon
            // is 15 characters long, so mid(15) starts at the value. Chunked requests are not
            // understood here.
            qint64 length = 0;
            for (const QByteArray& line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            // With a 100 byte head and Content-Length 7, nothing happens until 107 bytes are
            // there.
            if (!answerAfterHead && buffer.size() < head.size() + length)
                return;
            SeenRequest request{head, answerAfterHead ? QByteArray() : buffer.mid(head.size(), length),
                                connection};
            // In the refusal mode everything received so far is dropped. Later pieces of the body
            // still land in the buffer, but the tests fill such bodies with 'x', so no end of a
            // head is found in them and they do not count as another request.
            buffer.remove(0, answerAfterHead ? buffer.size() : head.size() + length);
            seen.append(request);
            // The request has already been appended, so its own index is the size less one.
            const Answer answer = script(int(seen.size()) - 1);
            if (answer.stall) {
                QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
                // 0 would mean no limit, so 1 is the smallest buffer there is. Qt then stops
                // emptying the kernel's buffer, TCP stops the sender, and the client's writes
                // block.
                socket->setReadBufferSize(1);
                return;
            }
            if (answer.silent)
                return;
            if (answer.delayMs > 0) {
                // The socket is the timer's context, so if the client gives up and the socket is
                // deleted first, the write is dropped and does not touch a dead object.
                QTimer::singleShot(answer.delayMs, socket, [socket, bytes = answer.bytes] { socket->write(bytes); });
                return;
            }
            socket->write(answer.bytes);
            if (answer.closeAfter) {
                socket->flush();
                // Bytes still waiting are written before the connection closes, so the client sees
                // the scripted bytes and then the end of the stream, not a reset in place of them.
                socket->disconnectFromHost();
                return;
            }
            if (answerAfterHead)
                return;
        }
    }

    std::unique_ptr<QTcpServer> m_server;
    QString m_scheme;
    QList<QPointer<QTcpSocket>> m_sockets;
};

// The length is counted from the body, so the answer ends without a close and the connection can
// be kept: "{}" gives Content-Length: 2.
QByteArray okJson(const QByteArray& json) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(json.size()) + "\r\n\r\n" + json;
}

// A plain PUT that tests adjust before sending. The body is held by a shared pointer, so copies of
// the request read from one and the same body. The 2 second inactivity limit ends a hanging test
// with an error.
CurlUploadRequest upload(const QUrl& url, QByteArray bytes) {
    CurlUploadRequest request;
    request.method = "PUT";
    request.url = url;
    request.body = std::make_shared<UploadBody>();
    request.body->appendBytes(std::move(bytes));
    request.headers = {{"Content-Type", "application/octet-stream"}};
    request.inactivityTimeout = std::chrono::milliseconds(2000);
    return request;
}

// After run() exactly one of the two is set.
struct Outcome {
    std::optional<HttpResponse> response;
    std::optional<TransportError> error;
};

// Turns the transport's exception into a value, so a test can check a failure like an answer;
// other exception types pass through. The transport is held by reference and must outlive the
// task, while the request is moved into the coroutine.
QCoro::Task<Outcome> run(CurlUploadTransport& transport, CurlUploadRequest request) {
    Outcome outcome;
    try {
        QCoro::Task<HttpResponse> sending = transport.send(std::move(request));
        HttpResponse response = co_await std::move(sending);
        outcome.response = response;
    } catch (const TransportError& error) {
        outcome.error = error;
    }
    co_return outcome;
}

Outcome send(CurlUploadTransport& transport, CurlUploadRequest request) {
    return await(run(transport, std::move(request)));
}

} // namespace

class TestCurlUpload : public QObject {
    Q_OBJECT
private slots:
    void requestOnTheWire() {
        RawServer server;
        server.script = [](int) { return Answer{okJson("{}")}; };
        CurlUploadTransport transport;
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("f.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray content;
        // 253 shares no factor with powers of two, so a read that is off by a block of 1024 or
        // 4096 bytes gives different content and the comparison at the end fails.
        for (int i = 0; i < 3 * 1024 * 1024; ++i)
            content.append(char(i % 253));
        file.write(content);
        file.close();

        CurlUploadRequest request = upload(server.url(QStringLiteral("/sync/uploads/7/chunks/1?x=a%20b")), {});
        request.body = std::make_shared<UploadBody>();
        // The slice runs from byte 1000 to 2098152 of 3145728, so both its start and its end lie
        // inside the file: ignoring the offset or reading to the end of the file would show up.
        QVERIFY(request.body->appendFile(file.fileName(), 1000, 2 * 1024 * 1024));
        request.headers.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer t")));
        qint64 lastSent = 0;
        int reports = 0;
        request.onSendProgress = [&](qint64 sent, qint64 total) {
            // Reports must grow strictly: a repeated or falling count fails here. Together with
            // the checks after the send, they have to end exactly at the total and come in more
            // than one step.
            QVERIFY(sent > lastSent);
            QCOMPARE(total, 2 * 1024 * 1024);
            lastSent = sent;
            ++reports;
        };
        const Outcome outcome = send(transport, request);
        QVERIFY(outcome.response);
        QCOMPARE(outcome.response->statusCode, 200);
        QCOMPARE(outcome.response->header("content-type"), QByteArray("application/json"));
        QCOMPARE(lastSent, 2 * 1024 * 1024);
        QVERIFY(reports > 1);

        QCOMPARE(server.seen.size(), 1);
        const QByteArray head = server.seen.first().head;
        // The escaped space has to go out as it was given, neither decoded nor escaped a second
        // time.
        QVERIFY2(head.startsWith("PUT /sync/uploads/7/chunks/1?x=a%20b HTTP/1.1\r\n"), head.constData());
        QVERIFY(head.contains(QStringLiteral("\r\nHost: 127.0.0.1:%1\r\n").arg(server.url({}).port()).toLatin1()));
        // 2097152 is 2 * 1024 * 1024, the slice and not the file. The leading line break in these
        // searches ties each match to the start of a header line.
        QVERIFY(head.contains("\r\nContent-Length: 2097152\r\n"));
        QVERIFY(head.contains("\r\nAuthorization: Bearer t\r\n"));
        QCOMPARE(server.seen.first().body, content.mid(1000, 2 * 1024 * 1024));
    }

    void answerFraming_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reusable");
        QTest::newRow("length") << okJson(R"({"a":1})") << 200 << QByteArray(R"({"a":1})") << true;
        // The first chunk holds the 4 bytes {"a" and the second the 3 bytes :1}, which join to the
        // 7 byte body. The extension after the semicolon and the trailer must not leak into it,
        // and the trailer has to be consumed before the connection can be used again.
        QTest::newRow("chunked with extension and trailer")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "4;x=y\r\n{\"a\"\r\n3\r\n:1}\r\n0\r\nX-Trailer: t\r\n\r\n")
            << 200 << QByteArray(R"({"a":1})") << true;
        // Without a length or chunks the body ends where the connection does, so a second request
        // needs a new one.
        QTest::newRow("until close") << QByteArray("HTTP/1.1 201 Created\r\nConnection: close\r\n\r\nall of it")
                                     << 201 << QByteArray("all of it") << false;
        // The 100 is not the final answer; the status and body that count are those of the 200
        // after it.
        QTest::newRow("interim answer first")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") + okJson("{}") << 200 << QByteArray("{}") << true;
        // A 204 has no body by definition, so the client must not wait for a close although no
        // length is given.
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << 204 << QByteArray()
                                    << true;
        // HTTP/1.0 does not keep connections unless told to. The length is known and the server
        // leaves the socket open here, so it is the client that has to give the connection up.
        QTest::newRow("HTTP/1.0 closes") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok") << 200
                                         << QByteArray("ok") << false;
        // An HTTP error status is a response, not a TransportError, and since the body was read in
        // full the connection stays usable.
        QTest::newRow("refusal") << QByteArray("HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\n\r\n")
                                 << 413 << QByteArray() << true;
    }
    void answerFraming() {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, reusable);
        RawServer server;
        server.script = [answer](int) {
            // The server closes only where the close marks the end of the body. Of the rows, just
            // "until close" has no length, no chunks and no 204.
            return Answer{answer, !answer.contains("Content-Length") && !answer.contains("chunked") &&
                                      !answer.contains(" 204 ")};
        };
        CurlUploadTransport transport;
        // The second round shows whether the first answer was read to its exact end: leftover
        // bytes on a kept connection would be taken for the start of the next answer.
        for (int i = 0; i < 2; ++i) {
            const Outcome outcome = send(transport, upload(server.url(QStringLiteral("/u")), "payload"));
            QVERIFY(outcome.response);
            QCOMPARE(outcome.response->statusCode, status);
            QCOMPARE(outcome.response->body, body);
        }
        QCOMPARE(server.seen.size(), 2);
        QCOMPARE(transport.connectionsOpened(), reusable ? 1 : 2);
        QCOMPARE(server.seen.at(1).body, QByteArray("payload"));
    }

    // The first upload leaves a kept connection, which the server then closes. The second upload
    // must succeed on a new one without its caller noticing, with its body sent from the start.
    void keptConnectionClosedByTheServerIsReplaced() {
        RawServer server;
        server.script = [](int) { return Answer{okJson("{}")}; };
        CurlUploadTransport transport;
        QVERIFY(send(transport, upload(server.url(QStringLiteral("/u")), "one")).response);
        // The server drops the idle connection; the client may not have noticed yet.
        server.closeAll();
        const Outcome second = send(transport, upload(server.url(QStringLiteral("/u")), "two"));
        QVERIFY(second.response);
        QCOMPARE(server.seen.last().body, QByteArray("two"));
        QCOMPARE(server.connections, 2);
    }

    void refusalBeforeTheBodyIsRead() {
        // The server answers as soon as it sees the head, while the body is still on its way (a real
        // server then drains or closes lingering): the answer reaches the caller, and the connection,
        // with part of a body in it, is not used again.
        RawServer server;
        server.answerAfterHead = true;
        server.script = [](int) { return Answer{"HTTP/1.1 401 Unauthorized\r\nContent-Length: 2\r\n\r\nno"}; };
        CurlUploadTransport transport;
        for (int i = 0; i < 2; ++i) {
            const Outcome outcome =
                send(transport, upload(server.url(QStringLiteral("/u")), QByteArray(32 * 1024 * 1024, 'x')));
            QVERIFY2(outcome.response, outcome.error ? qPrintable(outcome.error->message()) : "");
            QCOMPARE(outcome.response->statusCode, 401);
            QCOMPARE(outcome.response->body, QByteArray("no"));
        }
        // One connection per request: the unsent rest of the first body makes its connection
        // unusable for a second request.
        QCOMPARE(transport.connectionsOpened(), 2);
    }

    void failures_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("kind");
        QTest::newRow("closed mid-answer") << "partial" << int(TransportErrorKind::ConnectionError);
        QTest::newRow("not HTTP") << "garbage" << int(TransportErrorKind::ConnectionError);
        QTest::newRow("short body") << "short" << int(TransportErrorKind::ConnectionError);
        QTest::newRow("no answer") << "silent" << int(TransportErrorKind::ReceiveTimeout);
        QTest::newRow("cancelled") << "cancel" << int(TransportErrorKind::Cancel);
        QTest::newRow("cancelled before sending") << "precancel" << int(TransportErrorKind::Cancel);
        QTest::newRow("cancelled while the body goes out") << "cancel in progress" << int(TransportErrorKind::Cancel);
        QTest::newRow("header with a line break") << "header" << int(TransportErrorKind::Unknown);
        QTest::newRow("refused connection") << "refused" << int(TransportErrorKind::ConnectionError);
        QTest::newRow("connection never ready") << "handshake" << int(TransportErrorKind::ConnectionTimeout);
    }
    void failures() {
        QFETCH(QString, what);
        QFETCH(int, kind);
        RawServer server;
        // Rows without a branch of their own fall through to the silent answer; for some of them
        // the server is not reached or reads no complete request at all.
        server.script = [what](int) {
            if (what == QLatin1String("partial"))
                return Answer{"HTTP/1.1 200 OK\r\nContent-Le", true};
            if (what == QLatin1String("garbage"))
                return Answer{"SSH-2.0-OpenSSH\r\n\r\n", true};
            if (what == QLatin1String("short"))
                return Answer{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true};
            return Answer{{}, false, true};
        };
        CurlUploadTransport transport;
        CurlUploadRequest request = upload(server.url(QStringLiteral("/u")), "payload");
        // Keeps the "no answer" row short. The cancel row fires at 50 ms, well before this limit,
        // so its error cannot be the timeout.
        request.inactivityTimeout = std::chrono::milliseconds(200);
        if (what == QLatin1String("cancel")) {
            request.cancelToken = std::make_shared<HttpCancelToken>();
            QTimer::singleShot(50, [token = request.cancelToken] { token->cancel(); });
        } else if (what == QLatin1String("precancel")) {
            // A cancel between two tries: the next one does not start.
            request.cancelToken = std::make_shared<HttpCancelToken>();
            request.cancelToken->cancel();
        } else if (what == QLatin1String("cancel in progress")) {
            // The request is built anew and so has the helper's 2 second limit again. The large
            // body makes sure that the first progress report comes while most of it is still
            // unsent.
            request = upload(server.url(QStringLiteral("/u")), QByteArray(32 * 1024 * 1024, 'x'));
            request.cancelToken = std::make_shared<HttpCancelToken>();
            // The token is captured by value and not through the request, which is copied when it
            // is sent. The cancel comes from inside the transport's own callback, so the transport
            // must cope with being stopped there.
            request.onSendProgress = [token = request.cancelToken](qint64 sent, qint64) {
                if (sent > 0)
                    token->cancel();
            };
        } else if (what == QLatin1String("header")) {
            // Written out as it is, this value would end its header and begin another one. The
            // upload has to fail before anything goes out, which the check for no seen request
            // confirms.
            request.headers.append(qMakePair(QByteArray("X-Evil"), QByteArray("a\r\nInjected: yes")));
        } else if (what == QLatin1String("handshake")) {
            // The server takes the connection but never answers the TLS greeting.
            request.url.setScheme(QStringLiteral("https"));
            // The TCP connection succeeds at once, so this limit has to cover the TLS handshake as
            // well. With inactivity at 60 seconds, a ConnectionTimeout can come only from the 300
            // ms.
            request.connectTimeout = std::chrono::milliseconds(300);
            request.inactivityTimeout = std::chrono::milliseconds(60000);
        } else if (what == QLatin1String("refused")) {
            // Listening first gets a port that was free a moment ago; closing it again makes a
            // connection there fail at once.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/u").arg(closed.serverPort()));
            closed.close(); // nobody listens there any more
        }
        const Outcome outcome = send(transport, request);
        QVERIFY(!outcome.response);
        QVERIFY(outcome.error);
        QCOMPARE(int(outcome.error->kind()), kind);
        // In these cases no complete request may reach the server. For the cancelled body this
        // holds because the server records a request only when its whole body is in.
        if (what == QLatin1String("header") || what == QLatin1String("precancel") ||
            what == QLatin1String("cancel in progress") || what == QLatin1String("handshake"))
            QCOMPARE(server.seen.size(), 0);
        // A failure on a new connection is not sent again.
        if (what == QLatin1String("partial"))
            QCOMPARE(server.seen.size(), 1);
    }

    // While bytes move the inactivity limit holds; between the end of the body and the first byte
    // of the answer the answer's own, longer limit does.
    void limitsOfEachPhase_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("inactivityMs");
        QTest::addColumn<int>("answerMs");
        QTest::addColumn<int>("kind"); // -1: answered
        // The answer comes after 700 ms, far beyond the 150 ms of inactivity and well within the
        // 10 seconds for the answer, so it succeeds only if the waiting phase has its own limit.
        QTest::newRow("slow answer within the answer limit") << "slow" << 150 << 10000 << -1;
        QTest::newRow("no answer past the answer limit")
            << "silent" << 150 << 400 << int(TransportErrorKind::ReceiveTimeout);
        // Once the first bytes are in, the 150 ms apply again; if the 60 second limit still held,
        // the test would hang on.
        QTest::newRow("answer stops midway") << "partial" << 150 << 60000 << int(TransportErrorKind::ReceiveTimeout);
        // The client is stuck while sending, so the error is SendTimeout. The long answer limit
        // must not stretch this phase.
        QTest::newRow("body backs up") << "stall" << 300 << 60000 << int(TransportErrorKind::SendTimeout);
    }
    void limitsOfEachPhase() {
        QFETCH(QString, server);
        QFETCH(int, inactivityMs);
        QFETCH(int, answerMs);
        QFETCH(int, kind);
        RawServer raw;
        // onData normally asks the script only when the whole body is in, which never happens for
        // a body that backs up, so the stall has to begin at the head.
        raw.answerAfterHead = server == QLatin1String("stall");
        raw.script = [server](int) {
            if (server == QLatin1String("slow"))
                return Answer{okJson("{}"), false, false, 700};
            if (server == QLatin1String("partial"))
                return Answer{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"};
            if (server == QLatin1String("stall"))
                return Answer{{}, false, false, 0, true};
            return Answer{{}, false, true};
        };
        CurlUploadTransport transport;
        CurlUploadRequest request = upload(
            raw.url(QStringLiteral("/u")),
            server == QLatin1String("stall") ? QByteArray(64 * 1024 * 1024, 'x') : QByteArray("payload"));
        request.inactivityTimeout = std::chrono::milliseconds(inactivityMs);
        request.answerTimeout = std::chrono::milliseconds(answerMs);
        const Outcome outcome = send(transport, request);
        if (kind < 0) {
            QVERIFY2(outcome.response, outcome.error ? qPrintable(outcome.error->message()) : "");
            QCOMPARE(outcome.response->statusCode, 200);
        } else {
            QVERIFY(outcome.error);
            QCOMPARE(int(outcome.error->kind()), kind);
        }
    }

    // The client gives each request the answer limit it asks for, on both of its paths (bodies from
    // files through curl, JSON through Qt); without one the inactivity limit applies.
    void clientAppliesTheRequestsAnswerLimit_data() {
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<bool>("ownLimit");
        QTest::newRow("file body, own limit") << true << true;
        QTest::newRow("file body, client's limit") << true << false;
        QTest::newRow("JSON body, own limit") << false << true;
        QTest::newRow("JSON body, client's limit") << false << false;
    }
    void clientAppliesTheRequestsAnswerLimit() {
        QFETCH(bool, fromFile);
        QFETCH(bool, ownLimit);
        RawServer server;
        // The delay of 700 ms lies between the client's 150 ms and the request's 10 seconds, so
        // success or failure tells which limit was used.
        server.script = [](int) { return Answer{okJson(R"({"stored":true})"), false, false, 700}; };
        HttpClientOptions options;
        options.baseAddress = [&server] { return server.url(QString()); };
        options.inactivityTimeout = std::chrono::milliseconds(150);
        NetworkHttpClient client({}, options);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chunk.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100 * 1024, 'c'));
        file.close();

        HttpRequest request = HttpRequest::to("POST", QStringLiteral("/sync/uploads/1/complete"));
        // The kind of body picks the path inside the client, and both paths must give the same
        // outcome for the same limits.
        if (fromFile)
            request.bodyFilePath = path;
        else
            request.json = QJsonObject{{"a", 1}};
        if (ownLimit)
            request.answerTimeout = std::chrono::milliseconds(10000);
        std::optional<HttpResponse> response;
        std::optional<TransportError> error;
        try {
            // The client's exception comes out of await() and is caught here, as run() serves only
            // the bare transport.
            response = await(client.send(request));
        } catch (const TransportError& e) {
            error = e;
        }
        if (ownLimit) {
            QVERIFY2(response, error ? qPrintable(error->message()) : "");
            QCOMPARE(response->json().toObject().value(QStringLiteral("stored")).toBool(), true);
        } else {
            QVERIFY(error);
            QCOMPARE(int(error->kind()), int(TransportErrorKind::ReceiveTimeout));
        }
    }

    // Uploads take the proxy every other request takes: Qt's application proxy, or the system's
    // settings with http_proxy and no_proxy. Qt reads the environment once, so those cases send
    // from a child process started with it.
    void proxies_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("throughProxy");
        QTest::newRow("application proxy") << "application" << true;
        QTest::newRow("http_proxy") << "environment" << true;
        QTest::newRow("no_proxy exempts the server") << "exempt" << false;
    }
    void proxies() {
        QFETCH(QString, how);
        QFETCH(bool, throughProxy);
        RawServer proxy;
        proxy.script = [](int) { return Answer{okJson(R"({"via":"proxy"})")}; };
        RawServer origin;
        origin.script = [](int) { return Answer{okJson(R"({"via":"origin"})")}; };
        // Through a proxy the server's name need not resolve here; straight, it must be reachable.
        const QUrl target = throughProxy ? QUrl(QStringLiteral("http://uploads.quillane.invalid/sync/u"))
                                         : origin.url(QStringLiteral("/sync/u"));
        QByteArray answer;
        if (how == QLatin1String("application")) {
            QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                             quint16(proxy.url({}).port())));
            CurlUploadTransport transport;
            const Outcome outcome = send(transport, upload(target, "through"));
            // The setting is global to the process. It is put back before the checks, because a
            // failing check returns at once and would leave the proxy in place for later tests.
            QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
            QVERIFY2(outcome.response, outcome.error ? qPrintable(outcome.error->message()) : "");
            answer = outcome.response->body;
        } else {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Set in the exempt case too, so there no_proxy alone decides that the upload goes
            // straight to the origin.
            env.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(proxy.url({}).port()));
            env.insert(QStringLiteral("no_proxy"), how == QLatin1String("exempt") ? QStringLiteral("127.0.0.1") : QString());
            child.setProcessEnvironment(env);
            // Starts this same program again; main() sees --send, makes one upload and prints the
            // answer.
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--send"), target.toString()});
            QVERIFY(child.waitForStarted());
            // Both servers live in this process and answer only while its event loop runs. This
            // macro keeps it running, whereas a blocking waitForFinished() would leave the child
            // waiting for its answer.
            QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 20000);
            answer = child.readAllStandardOutput().trimmed();
            QVERIFY2(child.exitCode() == 0, answer.constData());
        }
        const RawServer& reached = throughProxy ? proxy : origin;
        QCOMPARE(reached.seen.size(), 1);
        QCOMPARE((throughProxy ? origin : proxy).seen.size(), 0);
        QCOMPARE(reached.seen.first().body, QByteArray("through"));
        // A plain HTTP request to a proxy carries the full address in its first line, where a
        // direct one has only the path.
        if (throughProxy)
            QVERIFY2(reached.seen.first().head.startsWith("PUT http://uploads.quillane.invalid/sync/u HTTP/1.1\r\n"),
                     reached.seen.first().head.constData());
        QCOMPARE(answer, throughProxy ? QByteArray(R"({"via":"proxy"})") : QByteArray(R"({"via":"origin"})"));
    }

    void tlsRefusesAnUntrustedServerAndTalksToATrustedOne() {
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
             QStringLiteral("-out"), cert});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            QSKIP("openssl makes the certificate");
        QFile certFile(cert);
        QFile keyFile(key);
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        const QSslCertificate certificate(&certFile, QSsl::Pem);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate);
        // The key type has to match the "ec" key made above, or the key would not load.
        tls.setPrivateKey(QSslKey(&keyFile, QSsl::Ec, QSsl::Pem));
        // This is the server's side: it asks the client for no certificate. The client's own check
        // of the server is what the test is about and is not affected.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        RawServer server(tls);
        server.script = [](int) { return Answer{okJson(R"({"secure":true})")}; };

        {
            CurlUploadTransport transport;
            const Outcome refused = send(transport, upload(server.url(QStringLiteral("/u")), "secret"));
            QVERIFY(refused.error);
            QCOMPARE(int(refused.error->kind()), int(TransportErrorKind::BadCertificate));
            // The refusal comes during the handshake, so the body was not handed to the unknown
            // server.
            QCOMPARE(server.seen.size(), 0);
        }

        // A new transport, so nothing from the refused attempt carries over and the added
        // certificate is the only difference.
        CurlUploadTransport transport;
        transport.addTrustedCertificate(certificate);
        const Outcome accepted = send(transport, upload(server.url(QStringLiteral("/u")), "secret"));
        QVERIFY2(accepted.response, accepted.error ? qPrintable(accepted.error->message()) : "");
        QCOMPARE(accepted.response->body, QByteArray(R"({"secure":true})"));
        QCOMPARE(server.seen.size(), 1);
        QCOMPARE(server.seen.first().body, QByteArray("secret"));
    }

    // A missing file shows up when the body is put together, so the caller learns of it without a
    // connection being opened.
    void unreadableFileFailsBeforeSending() {
        UploadBody body;
        QVERIFY(!body.appendFile(QStringLiteral("/nonexistent/file.bin"), 0, -1));
        QCOMPARE(body.errorString(), QStringLiteral("Cannot read the file to upload"));
    }

    void multipartLayout() {
        UploadBody body;
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("photo.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("JPEGDATA");
        file.close();
        QString error;
        // Fields come first, then files, each part introduced by the boundary "B". Quotes in the
        // file name are escaped with a backslash, as they would otherwise end the filename value
        // early.
        QVERIFY(appendMultipartForm(body, "B", {{"album_id", "7"}},
                                    {HttpFilePart{"file", file.fileName(), {}, QStringLiteral("a \"b\".jpg"),
                                                  "image/jpeg"}},
                                    &error));
        QByteArray all;
        while (!body.atEnd())
            all += body.read(3);
        QCOMPARE(all, QByteArray("--B\r\nContent-Disposition: form-data; name=\"album_id\"\r\n\r\n7\r\n"
                                 "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a \\\"b\\\".jpg\"\r\n"
                                 "Content-Type: image/jpeg\r\n\r\nJPEGDATA\r\n--B--\r\n"));
        // The size is known without reading and has to match what reading yields, since a
        // Content-Length must agree with the bytes sent.
        QCOMPARE(body.size(), all.size());
        body.rewind();
        // After rewind() the body starts over, as sending it a second time requires. The read asks
        // for 1 MiB, far more than there is, and still returns the bytes available.
        QCOMPARE(body.read(1 << 20).left(3), QByteArray("--B"));
    }
};

// With "--send <address>" this program is the child of the proxy cases: one upload, its answer's
// body (or the failure) on the standard output.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--send") {
        CurlUploadTransport transport;
        const Outcome outcome = send(transport, upload(QUrl(QString::fromLocal8Bit(argv[2])), "through"));
        std::printf("%s\n", outcome.response ? outcome.response->body.constData()
                                             : qPrintable(outcome.error->message()));
        // The parent checks this code: 0 means that an HTTP answer came back, whatever its status,
        // and 1 that the transport failed.
        return outcome.response ? 0 : 1;
    }
    TestCurlUpload test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_curl_upload.moc"
