/*
 * Plays the server side of an app update: a local HTTPS host that serves a package with its
 * signature, and update events sent over the realtime streams. start makes the signing key, both
 * signatures and the certificate before it listens, so url is of use only afterwards. Each request
 * then runs from onData through answer to writeBody, with the knobs choosing which failure the
 * client meets. Events go out either at once to the streams now open, or through a timer that
 * finds new ones.
 */
#include "standin_update.h"

#include "standin_realtime.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// Ed25519 signs the whole message in one call and brings its own hash, so no digest is named. Its
// signatures are always 64 bytes, which fixes the buffer size. A failure gives an empty array.
QByteArray sign(EVP_PKEY* key, const QByteArray& bytes) {
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool ok = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                                   reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size())) == 1;
    EVP_MD_CTX_free(context);
    return ok ? signature : QByteArray();
}

// The data pointer leads into the BIO's own memory, so the bytes are copied before BIO_free.
QByteArray publicPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, int(size));
    BIO_free(bio);
    return pem;
}

// Ends with the blank line that closes an HTTP head, so a body can be written straight after it.
QByteArray head(int status, const QByteArray& reason, const QList<QByteArray>& headers) {
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    for (const QByteArray& h : headers)
        text += h + "\r\n";
    return text + "\r\n";
}

struct StandinUpdateStore {
    QJsonObject announcement; // empty: none on connect
    // Streams that already got the announcement. A QPointer turns null when its socket is deleted,
    // so a new socket at the same address is not taken for an old one.
    QList<QPointer<QTcpSocket>> announced;
    QTimer* watcher = nullptr;
};

// Empty arguments leave their key out instead of sending an empty string; only "type" is always
// there.
QJsonObject updateEvent(const QString& platform, const QString& version, const QString& url,
                        const QString& storeUrl) {
    QJsonObject event{{"type", "app_update"}};
    if (!platform.isEmpty())
        event.insert("platform", platform);
    if (!version.isEmpty())
        event.insert("version", version);
    if (!url.isEmpty())
        event.insert("url", url);
    if (!storeUrl.isEmpty())
        event.insert("store_url", storeUrl);
    return event;
}

} // namespace

StandinDownloadHost::StandinDownloadHost(QByteArray package, QObject* parent)
    : QObject(parent)
    , m_package(std::move(package)) {}

QByteArray StandinDownloadHost::readPackage(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Members are destroyed after this body has run. Without the cut, a late disconnected signal would
// run a handler that touches m_buffers of a half-destroyed host.
StandinDownloadHost::~StandinDownloadHost() {
    // The server's sockets go with it and say they disconnected; nothing of this host may hear it.
    for (QSslSocket* socket : m_server.findChildren<QSslSocket*>())
        socket->disconnect(this);
}

bool StandinDownloadHost::start() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key)
        return false;
    m_publicKeyPem = publicPem(key);
    m_signature = sign(key, m_package);
    // A genuine signature by the same key, but over a package whose first byte differs, for
    // instance 0x21 ^ 0x5a = 0x7b. It is well formed and fails only when checked against the real
    // package. The package needs at least one byte for this.
    QByteArray other = m_package;
    other[0] = char(other[0] ^ 0x5a);
    m_otherSignature = sign(key, other);
    EVP_PKEY_free(key);

    const QString keyPath = m_dir.filePath(QStringLiteral("key.pem"));
    const QString certPath = m_dir.filePath(QStringLiteral("cert.pem"));
    // Needs the openssl command on the path. The certificate names the IP address as a subject
    // alternative name because url uses the address, not a host name. The key is an EC key, which
    // the QSslKey below has to be told.
    QProcess openssl;
    openssl.setStandardOutputFile(QProcess::nullDevice());
    openssl.setStandardErrorFile(QProcess::nullDevice());
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                   keyPath, QStringLiteral("-out"), certPath});
    // Blocks for up to 30 seconds. It also answers false when the command could not be started.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return false;
    QFile certFile(certPath);
    QFile keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    m_certificate = QSslCertificate(&certFile, QSsl::Pem);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(m_certificate);
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Ec, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(tls);

    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (QTcpSocket* next = m_server.nextPendingConnection()) {
            auto* socket = qobject_cast<QSslSocket*>(next);
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { onData(socket); });
            // The buffer goes before the socket does, so m_buffers never keeps a key to a deleted
            // socket.
            connect(socket, &QSslSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            // Bytes that came in before readyRead was connected would not be signalled again, and
            // the request would hang.
            if (socket->bytesAvailable() > 0)
                onData(socket);
        }
    });
    // Port 0 lets the system pick a free one, which url then reads from the server.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl StandinDownloadHost::url(const QString& path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

// A request may arrive in pieces, so bytes gather per socket until the blank line is there; an
// unfinished rest waits for the next call. The loop answers several requests that came together.
// Bodies are not parsed, so this suits requests without one.
void StandinDownloadHost::onData(QSslSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    while (true) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
        buffer.remove(0, end + 4);
        const QList<QByteArray> parts = requestLine.split(' ');
        // From "GET /downloads/a.deb HTTP/1.1" this takes the middle part. A line without one
        // gives an empty path, which is recorded and answered 404.
        const QString path = parts.size() >= 2 ? QString::fromUtf8(parts.at(1)) : QString();
        requestedPaths.append(path);
        answer(socket, path);
    }
}

void StandinDownloadHost::answer(QSslSocket* socket, const QString& target) {
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    const bool isPackage = path.startsWith(QLatin1String("/downloads/")) && path.endsWith(QLatin1String(".deb"));
    const bool isSignature = path.startsWith(QLatin1String("/downloads/")) && path.endsWith(QLatin1String(".deb.sig"));
    if (knobs.notFound || (!isPackage && !isSignature) || (isSignature && knobs.missingSignature)) {
        socket->write(head(404, "Not Found", {"Content-Length: 0"}));
        return;
    }
    // Only the exact kPackagePath redirects. Another .deb path under /downloads/ still serves the
    // package, so a redirect can lead back to this host without looping.
    if (isPackage && path == QLatin1String(kPackagePath) && !knobs.redirectTo.isEmpty()) {
        socket->write(head(302, "Found", {"Location: " + knobs.redirectTo.toUtf8(), "Content-Length: 0"}));
        return;
    }
    if (isSignature) {
        const QByteArray body = knobs.wrongSignature ? m_otherSignature : m_signature;
        socket->write(head(200, "OK", {"Content-Type: application/octet-stream",
                                       "Content-Length: " + QByteArray::number(body.size())}));
        socket->write(body);
        return;
    }
    QList<QByteArray> headers{"Content-Type: application/vnd.debian.binary-package"};
    // Without a length the client can tell the end of the body only by the connection closing,
    // hence closeAtEnd below.
    if (knobs.sendLength)
        headers.append("Content-Length: " + QByteArray::number(m_package.size()));
    else
        headers.append("Connection: close");
    socket->write(head(200, "OK", headers));
    QByteArray body = m_package;
    bool closeAtEnd = !knobs.sendLength;
    // The head has already promised the full size: with 1000 bytes and a cut at 300, the client is
    // told 1000 and gets 300. A negative value, or one not below the size, cuts nothing.
    if (knobs.closeAfterBytes >= 0 && knobs.closeAfterBytes < body.size()) {
        body.truncate(knobs.closeAfterBytes);
        closeAtEnd = true;
    }
    writeBody(socket, std::move(body), closeAtEnd);
}

void StandinDownloadHost::writeBody(QSslSocket* socket, QByteArray body, bool closeAtEnd) {
    if (knobs.bytesPerSecond <= 0) {
        socket->write(body);
        if (closeAtEnd)
            socket->disconnectFromHost(); // after what is buffered has gone out
        return;
    }
    // Twenty slices a second.
    const qint64 slice = std::max<qint64>(1, knobs.bytesPerSecond / 20);
    // The timer belongs to the socket, so a client that leaves early ends the sending too. At 1000
    // bytes a second each 50 ms tick sends 50 bytes; below 20 a second the slice is held at 1 byte
    // so that the body still ends.
    auto* timer = new QTimer(socket);
    // Shared because the lambda's own captures are constant, while each tick has to shorten the
    // same array.
    auto remaining = std::make_shared<QByteArray>(std::move(body));
    connect(timer, &QTimer::timeout, socket, [socket, timer, remaining, slice, closeAtEnd] {
        socket->write(remaining->left(slice));
        remaining->remove(0, std::min<qint64>(slice, remaining->size()));
        if (remaining->isEmpty()) {
            timer->stop();
            // deleteLater, since this runs inside the timer's own signal.
            timer->deleteLater();
            if (closeAtEnd)
                socket->disconnectFromHost();
        }
    });
    timer->start(50);
}

void standinAnnounceUpdate(StandinServer& server, const QString& platform, const QString& version,
                           const QString& url, const QString& storeUrl) {
    const QJsonObject event = updateEvent(platform, version, url, storeUrl);
    // A set, so that a topic with several open streams is published to once and not once per
    // stream.
    QSet<QString> topics;
    for (const auto& s : server.state<StandinRealtimeStore>().subscribers)
        if (s.socket && s.socket->state() == QAbstractSocket::ConnectedState)
            topics.insert(s.topic);
    for (const QString& topic : topics)
        standinPublish(server, topic, event);
}

void standinAnnounceUpdateOnConnect(StandinServer& server, const QString& platform, const QString& version,
                                    const QString& url, const QString& storeUrl) {
    auto& store = server.state<StandinUpdateStore>();
    // A later call replaces the text the running watcher sends. Streams already in the announced
    // list do not get the new one.
    store.announcement = updateEvent(platform, version, url, storeUrl);
    if (store.watcher)
        return;
    // The realtime module knows nothing of updates: new streams are looked for a few times a second.
    store.watcher = new QTimer(&server);
    QObject::connect(store.watcher, &QTimer::timeout, &server, [&server] {
        auto& updates = server.state<StandinUpdateStore>();
        // Drops the entries whose sockets are gone, so the list does not grow with every
        // reconnect.
        updates.announced.removeAll(QPointer<QTcpSocket>());
        const QByteArray frame =
            "data: " + QJsonDocument(updates.announcement).toJson(QJsonDocument::Compact) + "\n\n";
        for (const auto& s : server.state<StandinRealtimeStore>().subscribers) {
            if (!s.socket || s.socket->state() != QAbstractSocket::ConnectedState ||
                updates.announced.contains(s.socket))
                continue;
            updates.announced.append(s.socket);
            // Written as one HTTP chunk: the length in hex, the frame, a line end. A frame of 26
            // bytes starts with "1a". It goes to this socket alone, as publishing to the topic
            // would repeat it for older streams.
            s.socket->write(QByteArray::number(frame.size(), 16) + "\r\n" + frame + "\r\n");
            s.socket->flush();
        }
    });
    // Streams already open at the first call count as new, and get the event on the first tick
    // after 200 ms.
    store.watcher->start(200);
}
