/*
 * Relays a player's HTTP requests from a loopback port to a server and adds the Authorization
 * header on the way, so the address given to the player need not carry it. open() stores an origin
 * and its header under a random id and returns a local address containing that id. Each accepted
 * connection becomes an Exchange, which looks the id up in the routes shared by all connections,
 * sends one request upstream at a time and streams the answer back. close() removes the route,
 * after which new requests with its id get a 404.
 */
#include "core/video_controller/stream_proxy.h"

#include "core/network/url_privacy.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <array>

namespace {
// The most moved from reply to socket in one step; the high-water mark is tested between steps, so
// the socket's queue can pass it by less than one chunk.
constexpr qint64 kChunk = 64 * 1024;
// Stop reading from the server while this much waits for the player.
constexpr qint64 kHighWater = 512 * 1024;
// Applies only while the blank line ending the head has not arrived: 65536 waiting bytes are still
// accepted, one more is refused with 431.
constexpr qsizetype kMaxRequestHead = 64 * 1024;
constexpr int kMaxRedirects = 5;

// Headers of one connection (never forwarded) and the ones this proxy sets itself.
bool isDropped(const QByteArray& lowerName) {
    // The comparison is byte for byte, so the caller must pass the name in lower case; "Host"
    // would not match and would be forwarded.
    static const std::array<QByteArray, 12> dropped{"connection",
                                                    "keep-alive",
                                                    "proxy-connection",
                                                    "proxy-authorization",
                                                    "proxy-authenticate",
                                                    "te",
                                                    "trailer",
                                                    "transfer-encoding",
                                                    "upgrade",
                                                    "host",
                                                    "authorization",
                                                    "content-length"};
    return std::find(dropped.cbegin(), dropped.cend(), lowerName) != dropped.cend();
}

// Response headers handed back to the player.
const std::array<QByteArray, 6> kPassedBack{"Content-Type",  "Content-Length",   "Content-Range",
                                            "Accept-Ranges", "Content-Encoding", "Last-Modified"};

// The length counts the added newline: "Not Found" has 9 characters and is sent as 10. A
// kept-alive connection needs this exact, since the next response follows directly.
QByteArray simpleResponse(int status, const QByteArray& reason, bool close) {
    const QByteArray body = reason + '\n';
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           (close ? "\r\nConnection: close" : "\r\nConnection: keep-alive") + "\r\n\r\n" + body;
}
} // namespace

// One connection of the player: its requests one after the other (keep-alive), each answered by one
// request to the server.
class StreamProxy::Exchange : public QObject {
public:
    Exchange(StreamProxy* proxy, QTcpSocket* socket)
        : QObject(proxy)
        , m_proxy(proxy)
        , m_socket(socket) {
        // Takes the socket over from the server object, so that it is deleted together with this
        // exchange.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this] { onReadable(); });
        // Each time the player takes some bytes there is room again, so a transfer paused at the
        // high-water mark resumes here.
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { pump(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { finish(); });
        // Some socket errors leave the connection up; only one that ended it ends the exchange.
        connect(socket, &QTcpSocket::errorOccurred, this, [this] {
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                finish();
        });
    }
    ~Exchange() override {
        if (m_reply) {
            // Disconnected first, because abort() emits finished at once and would run
            // onReplyFinished() on an object being destroyed.
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
    }

private:
    void onReadable() {
        // Requests arriving while one is being answered wait in the inbox; onReplyFinished() or
        // answer() picks them up, which keeps the responses in request order.
        m_inbox += m_socket->readAll();
        if (!m_reply && !m_closing)
            startNext();
    }

    // Takes one complete request head from the inbox, checks it and starts the upstream request.
    // With an incomplete head it returns and is called again when more bytes arrive.
    void startNext() {
        const qsizetype end = m_inbox.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_inbox.size() > kMaxRequestHead)
                refuse(431, "Request Header Fields Too Large");
            return;
        }
        const QByteArray head = m_inbox.left(end);
        // Removes the head and its four-byte blank line; what remains is the start of the next
        // request.
        m_inbox.remove(0, end + 4);
        QList<QByteArray> lines = head.split('\n');
        // Splitting at the line feed leaves a carriage return on each line, which the trim takes
        // off.
        for (QByteArray& line : lines)
            line = line.trimmed();
        const QList<QByteArray> requestLine = lines.value(0).split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
            refuse(400, "Bad Request");
            return;
        }
        const QByteArray method = requestLine[0];
        const QByteArray target = requestLine[1];
        m_head = method == "HEAD";
        // HTTP/1.1 keeps the connection unless told "close"; HTTP/1.0 closes it unless told
        // "keep-alive". The Connection header below can change this starting value.
        bool keepAlive = requestLine[2] != "HTTP/1.0";
        QList<QPair<QByteArray, QByteArray>> headers;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            const QByteArray lower = name.toLower();
            if (lower == "connection")
                keepAlive = value.toLower().contains("keep-alive") ||
                            (keepAlive && !value.toLower().contains("close"));
            // A body would stay in the inbox and be read as the next request, so any length other
            // than "0" ends the connection.
            if (lower == "content-length" && value != "0") {
                refuse(400, "Bad Request"); // the player sends no bodies
                return;
            }
            if (!isDropped(lower))
                headers.append({name, value});
        }
        // Set before the checks below, because answer() uses it to choose between closing and
        // going on to the next request.
        m_closeAfter = !keepAlive;
        if (method != "GET" && !m_head) {
            refuse(405, "Method Not Allowed");
            return;
        }

        // "/<id>/<path and query>" on the origin of the id.
        if (!target.startsWith('/')) {
            refuse(400, "Bad Request");
            return;
        }
        // For "/ab12/v/a.mp4?x=1" the second slash is at 5, so the id is "ab12" and the rest is
        // "/v/a.mp4?x=1". Without a second slash everything after the first is the id and the rest
        // becomes "/".
        const qsizetype slash = target.indexOf('/', 1);
        const QByteArray id = target.mid(1, slash < 0 ? -1 : slash - 1);
        const Route* route = m_proxy->route(id);
        if (!route) {
            // An unknown or closed id does not end the connection, unlike refuse(): later requests
            // on it may name a live route.
            answer(simpleResponse(404, "Not Found", m_closeAfter));
            return;
        }
        const QByteArray rest = slash < 0 ? QByteArray("/") : target.mid(slash);
        const QUrl upstream = QUrl::fromEncoded(route->origin.toEncoded() + rest, QUrl::StrictMode);
        // Checked again on the finished address, since the rest comes from the player and the
        // route's Authorization header may go only to its own origin.
        if (!upstream.isValid() || !UrlPrivacy::sameOrigin(upstream, route->origin)) {
            refuse(400, "Bad Request");
            return;
        }
        // A copy, because the route may be closed while the request runs and the redirect check
        // still needs the origin.
        m_origin = route->origin;

        QNetworkRequest request(upstream);
        bool encoding = false;
        for (const auto& [name, value] : headers) {
            encoding = encoding || name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0;
            // Headers such as Range reach the server unchanged, which lets the player seek through
            // the proxy.
            request.setRawHeader(name, value);
        }
        // Bytes as the server sends them, so that lengths and ranges stay true.
        if (!encoding)
            request.setRawHeader("Accept-Encoding", "identity");
        request.setRawHeader("Authorization", route->authorization);
        // Makes Qt hold each redirect until redirectAllowed is emitted, so the handler below
        // decides before anything is sent to the new address.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(kMaxRedirects);
        // Manual keeps the network manager's cookie jar out of it: no stored cookies are added and
        // none from the answer are saved.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

        // The exchange serves several requests in turn, so the flags of the previous answer must
        // be cleared.
        m_headSent = false;
        m_redirectRefused = false;
        m_reply = m_head ? m_proxy->m_network->head(request) : m_proxy->m_network->get(request);
        // Caps what Qt buffers for the reply. Once pump() stops reading, this buffer fills and Qt
        // stops taking more from the server.
        m_reply->setReadBufferSize(kHighWater);
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { pump(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { onReplyFinished(); });
        // The target may be relative, so it is resolved against the current address before the
        // origins are compared.
        connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& to) {
            // Same-origin redirects are followed here; the token goes nowhere else.
            if (UrlPrivacy::sameOrigin(m_origin, m_reply->url().resolved(to))) {
                emit m_reply->redirectAllowed();
            } else {
                m_redirectRefused = true;
                // Aborting emits finished, and onReplyFinished() then sees the flag and answers
                // 502.
                m_reply->abort();
            }
        });
    }

    // Gives 0 while no status line has come from the server, and also when the request failed
    // without one.
    int status() const {
        const QVariant value = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return value.isValid() ? value.toInt() : 0;
    }

    // Writes the status line and the chosen headers. It must run once per reply and before any
    // body byte, which m_headSent records.
    void sendHead() {
        const int code = status();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(code) + ' ' +
                          m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray() +
                          "\r\n";
        for (const QByteArray& name : kPassedBack)
            if (m_reply->hasRawHeader(name))
                head += name + ": " + m_reply->rawHeader(name) + "\r\n";
        // Without a length the end of the body is the end of the connection.
        const bool bodiless = m_head || code == 204 || code == 304 || (code >= 100 && code < 200);
        // Setting this before the Connection line is written makes the header announce the close
        // that onReplyFinished() then carries out.
        if (!bodiless && !m_reply->hasRawHeader("Content-Length"))
            m_closeAfter = true;
        head += m_closeAfter ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        m_socket->write(head);
        m_headSent = true;
    }

    // Moves what the reply has to the socket until the high-water mark. Both new reply data and
    // bytes taken by the player call it, so either side can restart a paused transfer.
    void pump() {
        if (!m_reply)
            return;
        const int code = status();
        if (code == 0)
            return;
        if (code >= 300 && code < 400) {
            m_reply->readAll(); // the body of a redirect: followed here or refused, never passed on
            return;
        }
        if (!m_headSent)
            sendHead();
        while (m_reply->bytesAvailable() > 0 && m_socket->bytesToWrite() < kHighWater)
            m_socket->write(m_reply->read(kChunk));
    }

    // Completes the answer in one of three ways: the rest of a body already begun, a 502 when
    // nothing usable came, or a whole response whose head was not sent yet. Then it closes or
    // starts the next request.
    void onReplyFinished() {
        QNetworkReply* reply = m_reply;
        const int code = status();
        const bool redirect = code >= 300 && code < 400;
        if (m_headSent) {
            // Writes all that is left without the high-water test, because the reply is dropped
            // below and pump() could not come back for it.
            m_socket->write(reply->readAll());
            // A body cut short by the server is cut short for the player too.
            if (reply->error() != QNetworkReply::NoError && code < 400)
                m_closeAfter = true;
        } else if (m_redirectRefused || redirect || code == 0) {
            m_socket->write(simpleResponse(502, "Bad Gateway", m_closeAfter));
        } else {
            sendHead();
            m_socket->write(reply->readAll());
        }
        reply->disconnect(this);
        reply->deleteLater();
        // Cleared before startNext(), which stores the next request's reply in the same member.
        m_reply = nullptr;
        if (m_closeAfter) {
            m_closing = true;
            // Qt sends the bytes already written before it closes the socket, so the player still
            // gets the end of the response.
            m_socket->disconnectFromHost();
            return;
        }
        if (!m_inbox.isEmpty())
            startNext();
    }

    // Sends a response made here, without a request to the server, and then closes or goes on as
    // onReplyFinished() does.
    void answer(const QByteArray& response) {
        m_socket->write(response);
        if (m_closeAfter) {
            m_closing = true;
            m_socket->disconnectFromHost();
        } else if (!m_inbox.isEmpty()) {
            startNext();
        }
    }

    // For requests after which the position in the byte stream can't be relied on: what is waiting
    // is thrown away and the connection closes.
    void refuse(int code, const QByteArray& reason) {
        m_closeAfter = true;
        m_inbox.clear();
        answer(simpleResponse(code, reason, true));
    }

    // One broken connection can raise both the error and the disconnect signal; the flag lets only
    // the first count. Deletion is deferred because the socket, a child of this object, is still
    // emitting.
    void finish() {
        if (m_finished)
            return;
        m_finished = true;
        deleteLater();
    }

    StreamProxy* m_proxy;
    QTcpSocket* m_socket;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_inbox;
    QUrl m_origin;
    bool m_head = false;
    bool m_headSent = false;
    bool m_redirectRefused = false;
    bool m_closeAfter = false;
    // Once set it stays set: bytes arriving while the socket closes are no longer read as
    // requests.
    bool m_closing = false;
    bool m_finished = false;
};

StreamProxy& StreamProxy::instance() {
    // Owned by the application object, so that its sockets go before the event loop does.
    static QPointer<StreamProxy> proxy;
    // The pointer turns null when the application object deletes the proxy, so a later call
    // creates a new one without routes.
    if (!proxy) {
        proxy = new StreamProxy();
        if (QCoreApplication* app = QCoreApplication::instance())
            proxy->setParent(app);
    }
    return *proxy;
}

StreamProxy::StreamProxy()
    : m_server(new QTcpServer(this))
    , m_network(new QNetworkAccessManager(this)) {
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
}

StreamProxy::~StreamProxy() = default;

// Starts the server on first use; later calls return true and keep the port, so addresses already
// given out stay valid.
bool StreamProxy::listen() {
    if (m_server->isListening())
        return true;
    // Loopback only, on a port of the system's choosing.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

void StreamProxy::accept() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (!socket->peerAddress().isLoopback()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Not leaked: the proxy is its parent, and finish() deletes it when the connection ends.
        new Exchange(this, socket);
    }
}

// Returns an empty address when the source is invalid, lies outside the origin or the port can't
// be opened. Every call makes a new id, so opening one source twice gives two routes that are
// closed separately.
QUrl StreamProxy::open(const QUrl& source, const QUrl& origin, const QByteArray& authorization) {
    if (!source.isValid() || !UrlPrivacy::sameOrigin(source, origin) || !listen())
        return {};
    // Four 32-bit numbers are 16 bytes, which become 32 hex digits and need no escaping in a path.
    std::array<quint32, 4> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    const QByteArray id =
        QByteArray(reinterpret_cast<const char*>(random.data()), int(random.size() * sizeof(quint32)))
            .toHex();
    // Only scheme, host and port are kept, so a request's path can be appended straight after the
    // origin.
    QUrl base;
    base.setScheme(origin.scheme().toLower());
    base.setHost(origin.host());
    base.setPort(origin.port());
    m_routes.insert(id, Route{base, authorization});

    // Stays percent-encoded: "/a%20b.mp4" becomes "/<id>/a%20b.mp4". As the id comes first, a
    // relative playlist entry such as "seg1.ts" resolves to an address that still contains it.
    QByteArray path = source.path(QUrl::FullyEncoded).toUtf8();
    if (!path.startsWith('/'))
        path.prepend('/');
    QByteArray proxied = "http://127.0.0.1:" + QByteArray::number(port()) + '/' + id + path;
    if (source.hasQuery())
        proxied += '?' + source.query(QUrl::FullyEncoded).toUtf8();
    return QUrl::fromEncoded(proxied, QUrl::StrictMode);
}

// A request already sent upstream runs on, since its headers and origin were copied. An address
// without a known id changes nothing.
void StreamProxy::close(const QUrl& proxied) {
    m_routes.remove(idOf(proxied));
}

bool StreamProxy::isListening() const {
    return m_server->isListening();
}

QHostAddress StreamProxy::address() const {
    return m_server->serverAddress();
}

quint16 StreamProxy::port() const {
    return m_server->serverPort();
}

// The pointer leads into the route table, so use it before a route is added or removed and don't
// store it.
const StreamProxy::Route* StreamProxy::route(const QByteArray& id) const {
    if (id.isEmpty())
        return nullptr;
    const auto it = m_routes.constFind(id);
    return it == m_routes.cend() ? nullptr : &it.value();
}

// Reads the id as startNext() does, from the first path segment; both must change together with
// the address built in open().
QByteArray StreamProxy::idOf(const QUrl& proxied) {
    const QByteArray path = proxied.path(QUrl::FullyEncoded).toUtf8();
    const qsizetype slash = path.indexOf('/', 1);
    return path.mid(1, slash < 0 ? -1 : slash - 1);
}
