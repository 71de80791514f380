/*
 * Sends an HTTP/1.1 upload over a Qt socket and parses the answer itself.
 * DirectUploadTransport::send() builds the head, takes a kept connection for the origin or makes a
 * new socket, and runs a DirectUploadExchange on it. Socket signals drive the exchange through
 * Connecting, Sending, Head, Body and Done: pump() keeps the socket's buffer filled from the body,
 * while parse() consumes what has gathered in m_in. The exchange ends in succeed() or fail(), and
 * finished is emitted later from the event loop. A connection that ends in a known state goes back
 * to m_idle for the next request to that origin.
 */
#include "core/network/direct_upload_transport.h"

#include <QCoroSignal>
#include <QMetaEnum>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

constexpr qint64 kBlock = 256 * 1024;           // read from the body at a time
constexpr qint64 kQueued = 1024 * 1024;         // kept in the socket's buffer at most
constexpr qint64 kMaxHead = 64 * 1024;          // an answer's status line and headers
constexpr qint64 kIdleLimitMs = 20000;          // a kept connection older than this is not reused

// Connections are shared by scheme, host and port. The default port is written out, so an https
// address without a port and one that names 443 get the same key.
QString originKey(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme + QLatin1String("://") + url.host().toLower() + QLatin1Char(':') +
           QString::number(url.port(scheme == QLatin1String("https") ? 443 : 80));
}

// Header text is copied into the head as it stands, so a line break in it would start another
// header or end the head.
bool isHeaderSafe(const QByteArray& text) {
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

bool isFramingHeader(const QByteArray& name) {
    // These are dropped without an error: requestHead() writes Host and Content-Length itself, and
    // a second, different value would leave the server unsure where the body ends.
    const QByteArray lower = name.toLower();
    return lower == "host" || lower == "content-length" || lower == "transfer-encoding" ||
           lower == "connection";
}

QByteArray requestHead(const DirectUploadRequest& request) {
    const QUrl& url = request.url;
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    // The request line needs a path, so an address without one asks for the root.
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 host needs brackets to keep its colons apart from the one before the port.
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = url.port();
    // port() is -1 when the address names none. Under https 443 is left out and 8443 is appended;
    // under http the one left out is 80.
    if (port != -1 && port != (https ? 443 : 80))
        host += ':' + QByteArray::number(port);

    QByteArray head = request.method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& header : request.headers) {
        if (isFramingHeader(header.first))
            continue;
        // send() builds the head before it touches a socket, so a bad header fails the request
        // with nothing opened.
        if (!isHeaderSafe(header.first) || !isHeaderSafe(header.second) || header.first.isEmpty())
            throw TransportError(TransportErrorKind::Unknown, QStringLiteral("Invalid request header"));
        head += header.first + ": " + header.second + "\r\n";
    }
    // Answers are read as they come; a compressed one would not be understood.
    head += "Accept-Encoding: identity\r\nContent-Length: " + QByteArray::number(request.body->size()) +
            "\r\n\r\n";
    return head;
}

QString socketErrorName(QAbstractSocket::SocketError error) {
    const char* name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(error);
    return QString::fromLatin1(name ? name : "unknown");
}

TransportError connectionError(const QString& detail) {
    return TransportError(TransportErrorKind::ConnectionError, QStringLiteral("Connection error: ") + detail);
}

} // namespace

// --- the transport ----------------------------------------------------------------------------------

DirectUploadTransport::DirectUploadTransport() = default;
DirectUploadTransport::~DirectUploadTransport() = default;

std::unique_ptr<QAbstractSocket> DirectUploadTransport::takeIdle(const QString& origin) {
    auto it = m_idle.find(origin);
    if (it == m_idle.end())
        return nullptr;
    // Taken out of the map before it is judged: no second request can get the same connection, and
    // an unusable one is closed when `idle` goes out of scope.
    Idle idle = std::move(it->second);
    m_idle.erase(it);
    // The handler set in keepIdle() is for idle connections; from here on the exchange watches the
    // socket.
    QObject::disconnect(idle.watch);
    // Anything the server sent meanwhile (a time-out notice, a close) makes the connection unusable.
    if (idle.socket->state() != QAbstractSocket::ConnectedState || idle.socket->bytesAvailable() > 0 ||
        idle.since.elapsed() > kIdleLimitMs)
        return nullptr;
    return std::move(idle.socket);
}

void DirectUploadTransport::keepIdle(const QString& origin, std::unique_ptr<QAbstractSocket> socket) {
    QAbstractSocket* raw = socket.get();
    Idle idle;
    idle.socket = std::move(socket);
    idle.since.start();
    // A connection the server closes while idle is dropped at once.
    idle.watch = QObject::connect(raw, &QAbstractSocket::disconnected, raw, [this, origin, raw] {
        auto it = m_idle.find(origin);
        // The origin may hold a newer connection by now; comparing the pointers keeps this handler
        // from dropping that one.
        if (it != m_idle.end() && it->second.socket.get() == raw) {
            // This runs inside the socket's own signal, so its deletion is left to the event loop.
            it->second.socket.release()->deleteLater();
            m_idle.erase(it);
        }
    });
    // An origin keeps one idle connection, the latest. emplace() does not replace an existing
    // entry, so the older one has to go first.
    m_idle.erase(origin);
    m_idle.emplace(origin, std::move(idle));
}

QCoro::Task<HttpResponse> DirectUploadTransport::send(DirectUploadRequest request) {
    const QString scheme = request.url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw TransportError(TransportErrorKind::Unknown, QStringLiteral("Invalid request address"));
    // Built once before the loop, so a second attempt sends exactly the same head.
    const QByteArray head = requestHead(request);
    const QString origin = originKey(request.url);

    for (int attempt = 0;; ++attempt) {
        if (request.cancelToken && request.cancelToken->isCancelled())
            throw TransportError(TransportErrorKind::Cancel, QStringLiteral("Request cancelled"));
        std::unique_ptr<QAbstractSocket> socket = takeIdle(origin);
        const bool reused = socket != nullptr;
        if (!socket) {
            if (scheme == QLatin1String("https"))
                socket = std::make_unique<QSslSocket>();
            else
                socket = std::make_unique<QTcpSocket>();
            ++m_opened;
        }
        // A failed first attempt may have read part of the body, so each attempt starts from its
        // beginning.
        request.body->rewind();
        auto exchange = std::make_unique<DirectUploadExchange>(std::move(socket), reused, head, request);
        if (request.cancelToken) {
            // Set anew for each attempt, as each has its own exchange. The guard turns null with
            // the exchange, so a cancel that comes later does nothing.
            request.cancelToken->setOnCancel(
                [guard = QPointer<DirectUploadExchange>(exchange.get())] {
                    if (guard)
                        guard->cancel();
                });
        }
        exchange->start();
        // An exchange can end within start(), for instance when the body cannot be read on a kept
        // connection; there is nothing to wait for then.
        if (!exchange->isDone()) {
            DirectUploadExchange* raw = exchange.get();
            co_await qCoro(raw, &DirectUploadExchange::finished);
        }
        if (request.cancelToken)
            request.cancelToken->setOnCancel({});

        if (exchange->response()) {
            if (std::unique_ptr<QAbstractSocket> kept = exchange->takeReusableSocket())
                keepIdle(origin, std::move(kept));
            co_return *exchange->response();
        }
        // A second try needs a kept connection, the first attempt and a connection error before
        // any answer. A new connection that fails is reported at once, and so are time-outs and
        // cancels, which would otherwise run twice.
        const TransportError error = *exchange->error();
        // A kept connection the server had closed meanwhile: once more on a new one.
        if (reused && attempt == 0 && exchange->failedBeforeAnswer() &&
            error.kind() == TransportErrorKind::ConnectionError)
            continue;
        throw error;
    }
}

// --- one exchange -----------------------------------------------------------------------------------

DirectUploadExchange::DirectUploadExchange(std::unique_ptr<QAbstractSocket> socket, bool connected,
                                           QByteArray head, const DirectUploadRequest& request)
    : m_socket(std::move(socket))
    , m_connected(connected)
    , m_head(std::move(head))
    , m_request(request) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DirectUploadExchange::onTimeout);
    QAbstractSocket* s = m_socket.get();
    connect(s, &QAbstractSocket::bytesWritten, this, &DirectUploadExchange::onBytesWritten);
    connect(s, &QAbstractSocket::readyRead, this, &DirectUploadExchange::onReadyRead);
    connect(s, &QAbstractSocket::disconnected, this, &DirectUploadExchange::onDisconnected);
    connect(s, &QAbstractSocket::errorOccurred, this, &DirectUploadExchange::onSocketError);
    // With TLS the exchange waits for encrypted: at connected the handshake is still to come, and
    // the head must not go out before it.
    if (auto* ssl = qobject_cast<QSslSocket*>(s))
        connect(ssl, &QSslSocket::encrypted, this, &DirectUploadExchange::onReady);
    else
        connect(s, &QAbstractSocket::connected, this, &DirectUploadExchange::onReady);
}

DirectUploadExchange::~DirectUploadExchange() {
    // The socket is null if takeReusableSocket() gave it away. Otherwise its signals are cut
    // first, because abort() can emit disconnected, which must not reach an exchange being
    // destroyed.
    if (m_socket) {
        QObject::disconnect(m_socket.get(), nullptr, this, nullptr);
        m_socket->abort();
    }
}

void DirectUploadExchange::start() {
    // A kept connection does not signal connected again, so sending starts right here.
    if (m_connected) {
        onReady();
        return;
    }
    m_timer.start(m_request.connectTimeout);
    const QString host = m_request.url.host();
    const bool https = m_request.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const quint16 port = quint16(m_request.url.port(https ? 443 : 80));
    if (auto* ssl = qobject_cast<QSslSocket*>(m_socket.get()))
        ssl->connectToHostEncrypted(host, port);
    else
        m_socket->connectToHost(host, port);
}

void DirectUploadExchange::onReady() {
    if (m_done || m_phase != Phase::Connecting)
        return;
    // The point of this transport: the end of a body leaves at once instead of waiting for an ACK.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    m_phase = Phase::Sending;
    // Starts the same timer again with the inactivity limit, which ends the connect limit.
    touch();
    m_socket->write(m_head);
    pump();
}

void DirectUploadExchange::touch() {
    if (!m_done)
        m_timer.start(m_request.inactivityTimeout);
}

void DirectUploadExchange::pump() {
    if (m_done || m_bodyQueued)
        return;
    UploadBody& body = *m_request.body;
    // The level is tested before each block, so the buffer can rise above it by one block: with
    // one byte less than 1 MiB queued, another 256 KiB still goes in. onBytesWritten() calls again
    // as the buffer drains.
    while (m_socket->bytesToWrite() < kQueued && !body.atEnd()) {
        const QByteArray block = body.read(kBlock);
        // atEnd() was false just before, so an empty block means a failed read and not the end of
        // the body.
        if (block.isEmpty()) {
            fail(TransportError(TransportErrorKind::Unknown, body.errorString()));
            return;
        }
        m_socket->write(block);
    }
    if (body.atEnd())
        m_bodyQueued = true;
}

void DirectUploadExchange::onBytesWritten(qint64 bytes) {
    if (m_done)
        return;
    touch();
    m_written += bytes;
    const qint64 total = m_request.body->size();
    // The socket's count includes the head. With a head of 200 bytes and a body of 1000, 150 bytes
    // written give 0 and 700 give 500.
    const qint64 sent = qBound<qint64>(0, m_written - m_head.size(), total);
    if (sent > m_reported) {
        m_reported = sent;
        if (m_request.onSendProgress)
            m_request.onSendProgress(sent, total);
    }
    // From Head on, a time-out counts as one of receiving. If the progress callback cancelled the
    // request, the phase is Done by now and pump() returns at once.
    if (m_phase == Phase::Sending && m_bodyQueued && m_socket->bytesToWrite() == 0)
        m_phase = Phase::Head;
    pump();
}

void DirectUploadExchange::onReadyRead() {
    if (m_done)
        return;
    touch();
    m_in += m_socket->readAll();
    if (!m_in.isEmpty())
        m_anyAnswer = true;
    parse();
}

// Works on whatever m_in holds, so the answer may arrive in pieces of any size. An early answer
// moves the phase to Head, yet pump() goes on sending, because it looks at m_done and m_bodyQueued
// and not at the phase.
void DirectUploadExchange::parse() {
    // An answer may come before the whole body was sent (a refusal); it is read all the same.
    if (m_phase == Phase::Connecting || m_phase == Phase::Sending)
        m_phase = Phase::Head;
    // One read may bring an interim answer and the final one together. parseHead() leaves the
    // phase at Head after the first and sets Body after the second, so the loop gets through both.
    while (!m_done) {
        if (m_phase == Phase::Head) {
            if (!parseHead())
                return;
            continue;
        }
        switch (m_framing) {
        case Framing::None:
            succeed();
            return;
        case Framing::Length: {
            // If 10 bytes are due and 14 are there, 10 go to the body and 4 stay in m_in, where
            // succeed() takes them as a reason not to reuse the connection.
            const qint64 take = qMin<qint64>(m_remaining, m_in.size());
            m_building.body += m_in.left(take);
            m_in.remove(0, take);
            m_remaining -= take;
            if (m_remaining == 0)
                succeed();
            return;
        }
        case Framing::Chunked:
            if (parseChunked())
                succeed();
            return;
        case Framing::UntilClose:
            // Without a length the end is the close itself, so success is declared in
            // onDisconnected().
            m_building.body += m_in;
            m_in.clear();
            return;
        }
    }
}

bool DirectUploadExchange::parseHead() {
    const qsizetype end = m_in.indexOf("\r\n\r\n");
    if (end < 0) {
        // Limits what is gathered while the empty line that ends the head has not come.
        if (m_in.size() > kMaxHead)
            fail(connectionError(QStringLiteral("ProtocolFailure")));
        return false;
    }
    const QList<QByteArray> lines = m_in.left(end).split('\n');
    // Removed before the lines are judged, so that m_in begins with the body or, after an interim
    // answer, with the next head.
    m_in.remove(0, end + 4);

    const QByteArray statusLine = lines.value(0).trimmed();
    const QList<QByteArray> parts = statusLine.split(' ');
    bool numeric = false;
    // value() gives an empty item where a part is missing, so a status line without a number fails
    // the test below instead of reading out of range.
    const int status = parts.value(1).toInt(&numeric);
    if (!statusLine.startsWith("HTTP/1.") || !numeric || status < 100 || status > 999) {
        fail(connectionError(QStringLiteral("ProtocolFailure")));
        return false;
    }
    // Interim answers (100 Continue and the like) carry nothing for us.
    if (status >= 100 && status < 200) {
        // After 101 the connection would carry another protocol, which this parser cannot read.
        if (status == 101) {
            fail(connectionError(QStringLiteral("ProtocolFailure")));
            return false;
        }
        // True with the phase still at Head makes parse() look for the next head.
        return true;
    }
    HttpResponse response;
    response.statusCode = status;
    response.statusMessage = parts.mid(2).join(' ');
    response.url = m_request.url;
    bool chunked = false;
    std::optional<qint64> length;
    // HTTP/1.1 keeps a connection open unless a header says close; HTTP/1.0 closes it unless a
    // header says keep-alive.
    bool close = !statusLine.startsWith("HTTP/1.1");
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        response.headers.append({name, value});
        const QByteArray lower = name.toLower();
        if (lower == "transfer-encoding" && value.toLower().contains("chunked")) {
            chunked = true;
        } else if (lower == "content-length") {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            // The same length given twice is accepted; 10 followed by 12 is refused, since the end
            // of the answer would be uncertain.
            if (!ok || n < 0 || (length && *length != n)) {
                fail(connectionError(QStringLiteral("ProtocolFailure")));
                return false;
            }
            length = n;
        } else if (lower == "connection") {
            const QByteArray tokens = value.toLower();
            if (tokens.contains("close"))
                close = true;
            else if (tokens.contains("keep-alive"))
                close = false;
        }
    }
    m_building = std::move(response);
    m_keepAlive = !close;
    // These answers have no body even if their headers state a length; waiting for one would end
    // in a time-out.
    if (m_request.method == "HEAD" || status == 204 || status == 304) {
        m_framing = Framing::None;
    } else if (chunked) {
        // Chunked framing wins over a Content-Length when both are present, as HTTP/1.1 demands.
        m_framing = Framing::Chunked;
        m_remaining = 0;
    } else if (length) {
        m_framing = *length == 0 ? Framing::None : Framing::Length;
        m_remaining = *length;
    } else {
        m_framing = Framing::UntilClose;
        // The close that marks the end of the body also uses up the connection.
        m_keepAlive = false;
    }
    m_phase = Phase::Body;
    return true;
}

// Keeps its place in m_remaining between calls: above 0 are bytes of the chunk still due, 0
// expects a size line, -1 the line break after the data, -2 the trailers. True means that the
// answer is complete; false means that more input is needed or that the exchange failed.
bool DirectUploadExchange::parseChunked() {
    for (;;) {
        if (m_remaining > 0) {
            const qint64 take = qMin<qint64>(m_remaining, m_in.size());
            m_building.body += m_in.left(take);
            m_in.remove(0, take);
            m_remaining -= take;
            if (m_remaining > 0)
                return false;
            m_remaining = -1; // the line break after the data
        }
        if (m_remaining == -1) {
            if (m_in.size() < 2)
                return false;
            if (!m_in.startsWith("\r\n")) {
                fail(connectionError(QStringLiteral("ProtocolFailure")));
                return false;
            }
            m_in.remove(0, 2);
            m_remaining = 0;
        }
        if (m_remaining == -2) { // trailers after the last chunk, up to an empty line
            const qsizetype end = m_in.indexOf("\r\n");
            if (end < 0)
                return false;
            m_in.remove(0, end + 2);
            // A line break at position 0 is the empty line that closes the trailers; the trailers
            // before it are discarded.
            if (end == 0)
                return true;
            continue;
        }
        const qsizetype end = m_in.indexOf("\r\n");
        if (end < 0) {
            if (m_in.size() > 1024)
                fail(connectionError(QStringLiteral("ProtocolFailure")));
            return false;
        }
        QByteArray sizeText = m_in.left(end);
        m_in.remove(0, end + 2);
        // What follows a semicolon is a chunk extension and is ignored: "1a;x=y" becomes "1a",
        // hexadecimal for 26 bytes.
        if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0)
            sizeText.truncate(semicolon);
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        // Negative sizes must not get through, as -1 and -2 have meanings of their own in
        // m_remaining.
        if (!ok || size < 0) {
            fail(connectionError(QStringLiteral("ProtocolFailure")));
            return false;
        }
        // For the lines "5", "hello", "0" and an empty one, m_remaining goes 0, 5, -1, 0, -2, and
        // the empty line then ends the answer.
        m_remaining = size == 0 ? -2 : size;
    }
}

void DirectUploadExchange::onDisconnected() {
    if (m_done)
        return;
    // The last data may still be unread when the close is signalled; without this the end of an
    // answer could be lost.
    m_in += m_socket->readAll();
    if (!m_in.isEmpty())
        m_anyAnswer = true;
    parse();
    if (m_done)
        return;
    // A close is a proper end for this framing alone. With a length or chunks, a body still
    // incomplete here is a failure.
    if (m_phase == Phase::Body && m_framing == Framing::UntilClose) {
        m_keepAlive = false;
        succeed();
        return;
    }
    fail(connectionError(QStringLiteral("RemoteHostClosedError")));
}

void DirectUploadExchange::onSocketError(QAbstractSocket::SocketError error) {
    if (m_done)
        return;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // Handled as an ordinary close, because it may be the regular end of a body without a
        // length.
        onDisconnected();
        return;
    }
    // What arrived before the error may already be the whole answer (a server refusing the body
    // and closing at once).
    m_in += m_socket->readAll();
    if (!m_in.isEmpty()) {
        m_anyAnswer = true;
        parse();
        if (m_done)
            return;
    }
    switch (error) {
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInvalidUserDataError:
    case QAbstractSocket::SslInternalError:
        fail(TransportError(TransportErrorKind::BadCertificate,
                            QStringLiteral("Bad certificate: ") + socketErrorName(error)));
        return;
    case QAbstractSocket::SocketTimeoutError:
        fail(TransportError(TransportErrorKind::ConnectionTimeout,
                            QStringLiteral("Connection timed out: ") + socketErrorName(error)));
        return;
    default:
        fail(connectionError(socketErrorName(error)));
        return;
    }
}

void DirectUploadExchange::onTimeout() {
    if (m_done)
        return;
    // Head and Body, the phases not named below, count as receiving.
    TransportErrorKind kind = TransportErrorKind::ReceiveTimeout;
    QString phase = QStringLiteral("receive");
    if (m_phase == Phase::Connecting) {
        kind = TransportErrorKind::ConnectionTimeout;
        phase = QStringLiteral("connect");
    } else if (m_phase == Phase::Sending) {
        kind = TransportErrorKind::SendTimeout;
        phase = QStringLiteral("send");
    }
    fail(TransportError(kind, QStringLiteral("Request timed out (%1)").arg(phase)));
}

void DirectUploadExchange::cancel() {
    if (!m_done)
        fail(TransportError(TransportErrorKind::Cancel, QStringLiteral("Request cancelled")));
}

void DirectUploadExchange::succeed() {
    // Reusable only when the whole body went out and nothing beyond the answer came in.
    m_reusable = m_keepAlive && m_bodyQueued && m_socket->bytesToWrite() == 0 && m_in.isEmpty() &&
                 m_socket->state() == QAbstractSocket::ConnectedState;
    m_response = std::move(m_building);
    m_phase = Phase::Done;
    finish();
}

// Callers make sure that m_done is still false: the error and the phase are set before finish()
// tests it, so a second call would alter an exchange that has already ended.
void DirectUploadExchange::fail(TransportError error) {
    m_error = std::move(error);
    m_reusable = false;
    m_phase = Phase::Done;
    finish();
}

void DirectUploadExchange::finish() {
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    // Cut before abort(), whose disconnected signal would otherwise come back to this exchange.
    QObject::disconnect(m_socket.get(), nullptr, this, nullptr);
    if (!m_reusable)
        m_socket->abort();
    // Queued: the waiting coroutine may destroy this exchange and its socket, which must not happen
    // inside one of the socket's own signals.
    QMetaObject::invokeMethod(this, &DirectUploadExchange::finished, Qt::QueuedConnection);
}

std::unique_ptr<QAbstractSocket> DirectUploadExchange::takeReusableSocket() {
    if (!m_reusable)
        return nullptr;
    // Cleared so that a second call returns null. The caller owns the socket from here, and
    // m_socket is left empty for the destructor to see.
    m_reusable = false;
    return std::move(m_socket);
}
