#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

// A loopback HTTP/1.1 server that answers each request with exactly the bytes a test scripts:
// bodies of another length than their Content-Length, connections cut mid-body.
struct RawHttpReply {
    QByteArray head; // status line and headers, without the blank line
    QByteArray body;
    qint64 cutAfter = -1; // close the connection after this many body bytes

    // "200 OK" with a Content-Length of `announced` (the body's own size when negative); `announce`
    // false leaves the header out, so the body ends where the connection closes.
    static RawHttpReply ok(QByteArray body, qint64 announced = -1, bool announce = true);
    static RawHttpReply status(int code, const QByteArray& reason, QByteArray body = {});
};

class RawHttpServer : public QObject {
public:
    RawHttpServer();
    ~RawHttpServer() override;

    std::function<RawHttpReply(const QByteArray& requestHead)> script;
    QList<QByteArray> requestHeads;

    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& path) const;

private:
    void accept();
    void onData(QTcpSocket* socket);
    void writeMore(QTcpSocket* socket);

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
};
