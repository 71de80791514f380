/*
 * A small HTTP server for tests, with scripted failures. Each request is recorded, then checked
 * against the faults set for its path, offered to the stream routes, and at last dispatched to a
 * normal route, whose StandinReply goes out through respond. Large or deliberately damaged bodies
 * are written by pumpBody in pieces as the socket drains. Replies may leave later than the
 * request, from a timer or from the spoiler's callback, so those paths hold the socket through a
 * QPointer and check it again before writing.
 */
#include "standin_server.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    // A method without a name here can still reach routes registered for "*".
    default:
        return "UNKNOWN";
    }
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 416:
        return "Range Not Satisfiable";
    case 410:
        return "Gone";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 498:
        return "Invalid Token";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    // HTTP clients go by the number, so a status without an entry still works with this
    // placeholder.
    default:
        return "Status";
    }
}
} // namespace

// Returns the first header of that name in any letter case. A missing header and an empty one look
// the same here; hasHeader tells them apart.
QByteArray StandinRequest::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool StandinRequest::hasHeader(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Returns Null for an empty or malformed body, so callers cannot tell a parse error from a literal
// null.
QJsonValue StandinRequest::json() const {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Null);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Null);
}

// Anything but a JSON object becomes an empty object, so handlers see missing fields and need no
// check of their own.
QJsonObject StandinRequest::object() const {
    return json().toObject();
}

// The scheme is matched with this exact spelling and one space, 7 characters in all. A header with
// another scheme, or with no token after it, gives an empty string.
QString StandinRequest::bearerToken() const {
    const QByteArray value = header("Authorization").trimmed();
    if (!value.startsWith("Bearer "))
        return {};
    return QString::fromUtf8(value.mid(7)).trimmed();
}

StandinReply StandinReply::json(const QJsonValue& value, int status) {
    StandinReply reply;
    reply.status = status;
    // QJsonDocument holds an object or an array at its top, so any other value leaves the body
    // empty.
    if (value.isObject())
        reply.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        reply.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return reply;
}

StandinReply StandinReply::error(int status, const QString& code, const QString& message) {
    return json(QJsonObject{{QStringLiteral("error_code"), code},
                            {QStringLiteral("message"), message.isEmpty() ? code : message}},
                status);
}

StandinReply StandinReply::empty(int status) {
    StandinReply reply;
    reply.status = status;
    // Without a content type, respond leaves that header out; Content-Length: 0 is still sent.
    reply.contentType.clear();
    return reply;
}

StandinReply StandinReply::bytes(const QByteArray& data, const QByteArray& contentType, int status) {
    StandinReply reply;
    reply.status = status;
    reply.body = data;
    reply.contentType = contentType;
    return reply;
}

StandinReply StandinReply::stream(std::shared_ptr<StandinBodySource> source, const QByteArray& contentType) {
    StandinReply reply;
    reply.contentType = contentType;
    // Read before the source is moved away on the next line. A null source gives a length of 0.
    reply.sourceLength = source ? source->size() : 0;
    reply.source = std::move(source);
    return reply;
}

StandinReply StandinReply::file(const QString& path, const QByteArray& contentType) {
    return stream(StandinBodySource::file(path), contentType);
}

// Cuts a complete 200 reply down to the range asked for. With 1000 bytes and "bytes=200-299" it
// becomes a 206 with "Content-Range: bytes 200-299/1000" and 100 bytes of body. Other statuses
// pass unchanged, so a second call after a cut does nothing.
StandinReply& StandinReply::ranged(const StandinRequest& request) {
    if (status != 200)
        return *this;
    withHeader("Accept-Ranges", "bytes");
    // Taken before anything is cut: Content-Range has to name the full size in both the 206 and
    // the 416 case.
    const qint64 size = bodySize();
    bool unsatisfiable = false;
    const auto range = standinParseRange(request.header("Range"), size, &unsatisfiable);
    if (unsatisfiable) {
        status = 416;
        body.clear();
        source.reset();
        sourceLength = 0;
        withHeader("Content-Range", "bytes */" + QByteArray::number(size));
        return *this;
    }
    // No usable range: the whole body goes out as a 200 that still announces range support.
    if (!range)
        return *this;
    status = 206;
    withHeader("Content-Range", "bytes " + QByteArray::number(range->first) + '-' +
                                    QByteArray::number(range->last) + '/' + QByteArray::number(size));
    if (source) {
        // Only the window moves, and nothing is read yet; pumpBody starts reading at sourceFirst.
        // Added and not assigned, so that an offset already set is kept.
        sourceFirst += range->first;
        sourceLength = range->length();
    } else {
        body = body.mid(range->first, range->length());
    }
    return *this;
}

// Appends without looking for the name, so setting a header twice sends two lines.
StandinReply& StandinReply::withHeader(const QByteArray& name, const QByteArray& value) {
    headers.append({name, value});
    return *this;
}

StandinServer::StandinServer(QObject* parent)
    : QAbstractHttpServer(parent) {}

StandinServer::~StandinServer() = default;

// Listens on the loopback address alone. Port 0 lets the system choose a free one, which is why
// m_port is read back from the socket. On failure nothing is left behind, and start can be called
// again with another port.
bool StandinServer::start(quint16 port) {
    auto* tcp = new QTcpServer(this);
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        delete tcp;
        return false;
    }
    bind(tcp);
    m_port = tcp->serverPort();
    return true;
}

QUrl StandinServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void StandinServer::route(const QByteArray& method, const QString& pattern, StandinHandler handler) {
    const QByteArray upper = method.toUpper();
    // A test can override a built-in route by registering the same method and pattern again.
    m_routes.removeIf([&](const Route& r) { return r.method == upper && r.pattern == pattern; });
    m_routes.append(
        Route{upper, pattern, pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), std::move(handler)});
}

// Holds one fault per path: a second one for the same path replaces the first, even if it names
// another method.
void StandinServer::setFault(const QString& path, StandinFault fault) {
    m_faults.insert(path, std::move(fault));
}
void StandinServer::clearFault(const QString& path) {
    m_faults.remove(path);
}
void StandinServer::clearFaults() {
    m_faults.clear();
}

QList<StandinRequest> StandinServer::requests() const {
    return m_requests;
}

QList<StandinRequest> StandinServer::requestsTo(const QString& path) const {
    QList<StandinRequest> out;
    for (const auto& r : m_requests)
        if (r.path == path)
            out.append(r);
    return out;
}

void StandinServer::clearRequests() {
    m_requests.clear();
}

// Runs the seeds in list order, so a seed can build on what an earlier one made.
void StandinServer::seed() {
    for (const auto& seedFn : m_seeds)
        seedFn(*this);
}

// Compares segment by segment: "/families/{family}/search" on "/families/7/search" gives family =
// "7". Empty segments are skipped, so a doubled or trailing slash makes no difference. params is
// written on a match and otherwise left alone.
bool StandinServer::matchPattern(const QString& pattern, const QString& path, QHash<QString, QString>* params) {
    const QStringList parts = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != segments.size())
        return false;
    QHash<QString, QString> found;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.startsWith(QLatin1Char('{')) && part.endsWith(QLatin1Char('}')))
            found.insert(part.mid(1, part.size() - 2), QUrl::fromPercentEncoding(segments.at(i).toUtf8()));
        else if (part != segments.at(i))
            return false;
    }
    *params = found;
    return true;
}

std::optional<StandinReply> StandinServer::dispatch(StandinRequest& request) const {
    // Splitting the encoded path keeps an escaped slash inside its segment: "x%2Fy" stays one
    // parameter and is decoded to "x/y" afterwards.
    const QString& routed = request.encodedPath.isEmpty() ? request.path : request.encodedPath;
    const QStringList segments = routed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool pathKnown = false;
    // Exact patterns win over patterns with parameters: try routes with fewer parameters first.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Route& r : m_routes) {
            const bool hasParams = r.pattern.contains(QLatin1Char('{'));
            // Pass 0 skips patterns with parameters and pass 1 skips the exact ones, so each route
            // is tried in one pass.
            if ((pass == 0) == hasParams || r.segments.size() != segments.size())
                continue;
            QHash<QString, QString> params;
            bool match = true;
            for (qsizetype i = 0; i < segments.size() && match; ++i) {
                const QString& part = r.segments.at(i);
                if (part.startsWith(QLatin1Char('{')) && part.endsWith(QLatin1Char('}')))
                    params.insert(part.mid(1, part.size() - 2),
                                  QUrl::fromPercentEncoding(segments.at(i).toUtf8()));
                else
                    match = part == QUrl::fromPercentEncoding(segments.at(i).toUtf8());
            }
            if (!match)
                continue;
            // Noted before the method is compared: if no other route takes the method, the answer
            // is 405 and not 404. HEAD is not mapped to GET, so it needs a route for HEAD or "*".
            pathKnown = true;
            if (r.method != "*" && r.method != request.method)
                continue;
            request.params = params;
            return r.handler(request);
        }
    }
    if (pathKnown)
        return StandinReply::error(405, QStringLiteral("METHOD_NOT_ALLOWED"),
                                   QStringLiteral("Method not allowed"));
    return std::nullopt;
}

// Returns true on each path, which tells the base class that the request is taken care of, even
// when the answer comes later or the connection is dropped.
bool StandinServer::handleRequest(const QHttpServerRequest& incoming, QTcpSocket* socket) {
    StandinRequest request;
    request.method = methodName(incoming.method());
    request.path = incoming.url().path();
    request.encodedPath = incoming.url().path(QUrl::FullyEncoded);
    request.query = incoming.query();
    request.headers = incoming.headers();
    request.body = incoming.body();
    // Recorded before faults and handlers, so dropped and scripted requests show up in requests()
    // too. The path parameters are not filled in yet at this point.
    m_requests.append(request);

    std::optional<StandinReply> reply;
    int delayMs = 0;
    bool drop = false;
    BodyFault bodyFault = kSoundBody;
    auto fault = m_faults.find(request.path);
    if (fault != m_faults.end() && (fault->method.isEmpty() || fault->method.toUpper() == request.method)) {
        // Copied out of the fault, because the erase below may remove it.
        delayMs = fault->delayMs;
        drop = fault->dropConnection;
        bodyFault = BodyFault{fault->cutAfterBytes, fault->stallAfterBytes, fault->stallMs,
                              fault->contentLengthDelta};
        // With a status the scripted reply stands in for streams and handlers, which then do not
        // run. Without one the real handler answers, and the delay and body faults still apply to
        // it.
        if (fault->status) {
            StandinReply scripted;
            scripted.status = *fault->status;
            scripted.body = fault->body;
            scripted.contentType = fault->contentType;
            reply = scripted;
        }
        // times counts down per matching request: with 2 the fault hits two requests and is erased
        // on the second. 0 or less keeps it until it is cleared.
        if (fault->times > 0 && --fault->times == 0)
            m_faults.erase(fault);
    }
    // Comes before any handler, so a dropped request changes nothing in the stores.
    if (drop) {
        if (delayMs > 0) {
            // The socket is the timer's context: if it is deleted first, the timer does not fire.
            QTimer::singleShot(delayMs, socket, [socket] { socket->abort(); });
        } else {
            socket->abort();
        }
        return true;
    }
    if (!reply) {
        for (auto stream = m_streamRoutes.cbegin(); stream != m_streamRoutes.cend(); ++stream) {
            QHash<QString, QString> params;
            if (!matchPattern(stream.key(), request.path, &params))
                continue;
            request.params = params;
            // True means the handler now owns the conversation, so delays and body faults do not
            // touch a stream. False lets the search go on to the normal routes.
            if (stream.value()(request, socket))
                return true;
        }
    }
    if (!reply)
        reply = dispatch(request);
    if (!reply)
        reply = StandinReply::error(404, QStringLiteral("NOT_FOUND"),
                                    QStringLiteral("No route for ") + request.path);
    // The spoiler is passed over when a fault already delays the reply. It may call back later,
    // after the request is gone, so the callback holds copies and a guarded socket.
    if (m_spoiler && delayMs == 0) {
        QPointer<QTcpSocket> guard(socket);
        m_spoiler(request, *reply, [this, guard, head = request.method == "HEAD", bodyFault](
                                       const StandinReply& answer, qint64 cutAfterBytes) {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
            BodyFault fault = bodyFault;
            // A negative count from the spoiler keeps the cut set by the fault, if there was one.
            if (cutAfterBytes >= 0)
                fault.cutAfterBytes = cutAfterBytes;
            respond(guard, answer, head, fault);
        });
        return true;
    }
    // The handler has already run: its changes are visible at once and only the answer is late.
    if (delayMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(delayMs, this,
                           [this, guard, answer = *reply, head = request.method == "HEAD", bodyFault] {
                               if (guard && guard->state() == QAbstractSocket::ConnectedState)
                                   respond(guard, answer, head, bodyFault);
                           });
    } else {
        respond(socket, *reply, request.method == "HEAD", bodyFault);
    }
    return true;
}

void StandinServer::respond(QTcpSocket* socket, const StandinReply& reply, bool headOnly, BodyFault fault) {
    // Any of the three faults needs the body sent step by step, even a small one held in memory.
    const bool spoiled =
        fault.cutAfterBytes >= 0 || fault.stallAfterBytes >= 0 || fault.contentLengthDelta != 0;
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    // The delta makes the announced length wrong on purpose: a body of 100 bytes with a delta of
    // 10 announces 110.
    out += "Content-Length: " + QByteArray::number(reply.bodySize() + fault.contentLengthDelta) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    // HEAD sends the length of the body but never the body, so stalls and cuts have no effect on
    // it. Undamaged bodies in memory go out in one write with the head.
    if (headOnly || (!reply.source && !spoiled)) {
        if (!headOnly)
            out += reply.body;
        socket->write(out);
        m_peakQueued = std::max(m_peakQueued, socket->bytesToWrite());
        return;
    }
    socket->write(out);
    pumpBody(socket, reply, fault);
}

void StandinServer::pumpBody(QTcpSocket* socket, const StandinReply& reply, BodyFault fault) {
    // Writes the body in pieces as the socket drains, so no more than about a megabyte waits at once.
    static constexpr qint64 kPiece = 256 * 1024;
    // Checked before each piece, so the queue can grow to just under this mark plus one piece,
    // about 1.25 MiB.
    static constexpr qint64 kHighWater = 1024 * 1024;
    // What one transfer needs between calls, shared by the step function, the bytesWritten
    // connection and the stall timer.
    struct Pump {
        QPointer<QTcpSocket> socket;
        std::shared_ptr<StandinBodySource> source;
        QByteArray memory;
        qint64 first = 0;
        qint64 limit = 0; // bytes to send in all
        qint64 sent = 0;
        qint64 stallAt = -1;
        int stallMs = 0;
        bool stalled = false;
        bool closeAtEnd = false;
        bool done = false;
        QMetaObject::Connection drained;
        std::function<void()> step;
    };
    auto pump = std::make_shared<Pump>();
    pump->socket = socket;
    pump->source = reply.source;
    pump->memory = reply.body;
    pump->first = reply.source ? reply.sourceFirst : 0;
    pump->limit = reply.bodySize();
    // Content-Length was already sent from the full size: a body of 1000 bytes cut at 300
    // announces 1000, sends 300 and closes.
    if (fault.cutAfterBytes >= 0)
        pump->limit = std::min(pump->limit, fault.cutAfterBytes);
    pump->stallAt = fault.stallAfterBytes;
    pump->stallMs = fault.stallMs;
    // When the bytes sent do not match the announced length, the connection has to end, or a
    // client would go on waiting for the rest or misread the next reply.
    pump->closeAtEnd = fault.cutAfterBytes >= 0 || fault.contentLengthDelta != 0;
    // step is stored inside the Pump, so a strong pointer here would make the Pump own itself and
    // never be freed. The bytesWritten connection holds the strong one.
    std::weak_ptr<Pump> weak = pump;
    pump->step = [this, weak] {
        // Holds the Pump for the length of this call, since disconnecting drained below gives up
        // the reference that connection holds.
        const std::shared_ptr<Pump> p = weak.lock();
        if (!p || p->done)
            return;
        QTcpSocket* s = p->socket;
        // During a stall the socket still reports written bytes; those calls return here, and the
        // timer alone resumes the transfer.
        if (!s || s->state() != QAbstractSocket::ConnectedState || p->stalled) {
            if (!s || s->state() != QAbstractSocket::ConnectedState) {
                p->done = true;
                QObject::disconnect(p->drained); // lets the pump go
            }
            return;
        }
        while (p->sent < p->limit && s->bytesToWrite() < kHighWater) {
            if (p->stallAt >= 0 && p->sent >= p->stallAt) {
                // Cleared so that the stall happens once and the resumed loop goes past this
                // point.
                p->stallAt = -1;
                p->stalled = true;
                QTimer::singleShot(p->stallMs, s, [p] {
                    p->stalled = false;
                    p->step();
                });
                return;
            }
            qint64 piece = std::min(kPiece, p->limit - p->sent);
            // Ends the piece exactly at the stall: with a stall at 100 bytes the first piece is
            // 100 long. A stall at 0 waits before the first byte.
            if (p->stallAt >= 0)
                piece = std::min(piece, p->stallAt - p->sent);
            const QByteArray bytes =
                p->source ? p->source->read(p->first + p->sent, piece) : p->memory.mid(p->sent, piece);
            if (bytes.isEmpty()) { // the source ended early: end the connection, as a server would
                // Makes the block after the loop treat the transfer as finished.
                p->limit = p->sent;
                p->closeAtEnd = true;
                break;
            }
            s->write(bytes);
            p->sent += bytes.size();
            m_peakQueued = std::max(m_peakQueued, s->bytesToWrite());
        }
        // Also reached at once for an empty body. If the loop stopped because the queue was full,
        // this is skipped and the next bytesWritten goes on.
        if (p->sent >= p->limit) {
            p->done = true;
            QObject::disconnect(p->drained);
            // disconnectFromHost() still sends what is queued, so the client gets all bytes up to
            // the cut.
            if (p->closeAtEnd)
                s->disconnectFromHost();
        }
    };
    // Connected before the first step: a body that finishes in that step must find drained set, or
    // the connection would keep the pump until the socket goes.
    pump->drained = connect(socket, &QTcpSocket::bytesWritten, socket, [pump]() {
        // step may drop the connection that owns this lambda; the copy keeps the pump alive until
        // it returns.
        const std::shared_ptr<Pump> keep = pump;
        keep->step();
    });
    pump->step();
}

// The base class calls this for requests that handleRequest declines by returning false.
void StandinServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    Q_UNUSED(request);
    respond(socket, StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Not found")));
}
