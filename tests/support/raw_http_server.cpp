/*
 * Accepts loopback connections, gathers each request up to its blank line, asks the script for a
 * reply and sends those bytes before closing. The state of a connection lives in dynamic
 * properties on its socket: the request so far, whether it was answered, and the bytes still
 * pending. Sending is driven by bytesWritten, which calls writeMore until nothing is left. A
 * connection serves one request.
 */
#include "raw_http_server.h"

#include <QtTest>

namespace {
constexpr qint64 kWriteStep = 256 * 1024;
}

RawHttpReply RawHttpReply::ok(QByteArray body, qint64 announced, bool announce) {
    RawHttpReply reply;
    reply.head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close";
    // The size is taken before the body is moved away below. ok("abc", 10) promises 10 bytes and
    // sends 3, so the client sees a body cut short.
    if (announce)
        reply.head += "\r\nContent-Length: " + QByteArray::number(announced < 0 ? body.size() : announced);
    reply.body = std::move(body);
    return reply;
}

RawHttpReply RawHttpReply::status(int code, const QByteArray& reason, QByteArray body) {
    RawHttpReply reply;
    reply.head = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason +
                 "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size());
    reply.body = std::move(body);
    return reply;
}

RawHttpServer::RawHttpServer() {
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &RawHttpServer::accept);
    // Port 0 lets the system pick a free port, which url() then reads back.
    QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
}

RawHttpServer::~RawHttpServer() {
    for (const QPointer<QTcpSocket>& socket : m_sockets)
        if (socket)
            socket->abort();
}

QUrl RawHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void RawHttpServer::accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_sockets.append(socket);
        socket->setProperty("request", QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { writeMore(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Data that came before readyRead was connected would otherwise wait for a signal that may
        // not come again.
        if (socket->bytesAvailable() > 0)
            onData(socket);
    }
}

void RawHttpServer::onData(QTcpSocket* socket) {
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    // A head may arrive in pieces, so an unfinished one is kept for the next call. After the
    // answer, further bytes are stored but never reach the script.
    if (end < 0 || socket->property("answered").toBool()) {
        socket->setProperty("request", buffer);
        return;
    }
    const QByteArray head = buffer.left(end + 4);
    requestHeads.append(head);
    const RawHttpReply reply = script ? script(head) : RawHttpReply::status(404, "Not Found");
    QByteArray bytes = reply.head + "\r\n\r\n";
    // With cutAfter 4, a 10-byte body sends 4 bytes under its unchanged Content-Length; 0 sends
    // the head alone.
    bytes += reply.cutAfter >= 0 ? reply.body.left(reply.cutAfter) : reply.body;
    socket->setProperty("answered", true);
    socket->setProperty("pending", bytes);
    writeMore(socket);
}

// Writes in steps, so a large body never sits whole in the socket's buffer.
void RawHttpServer::writeMore(QTcpSocket* socket) {
    if (socket->bytesToWrite() > kWriteStep)
        return;
    QByteArray pending = socket->property("pending").toByteArray();
    if (pending.isEmpty()) {
        // Closes only once the socket's own buffer has drained too.
        if (socket->property("answered").toBool() && socket->bytesToWrite() == 0 &&
            socket->state() == QAbstractSocket::ConnectedState)
            socket->disconnectFromHost();
        return;
    }
    // With 600 KiB pending, the steps are 256, 256 and 88 KiB.
    const QByteArray step = pending.left(kWriteStep);
    pending.remove(0, step.size());
    socket->setProperty("pending", pending);
    socket->write(step);
}
