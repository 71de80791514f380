#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QTcpServer;

// A loopback HTTP proxy for streams of the server. The player fetches every part of a stream with the
// same request headers, wherever a playlist points; so the session token is never handed to the
// player. It opens http://127.0.0.1:<port>/<id>/<path>, and only this proxy adds "Authorization" on
// the way to the server's origin. Parts on other origins are fetched by the player directly, without
// the token. Each stream has its own unguessable id; unknown ids are answered 404, redirects to another
// origin 502, and nothing is ever forwarded anywhere but the origin of the id.
class StreamProxy : public QObject {
    Q_OBJECT
public:
    // The proxy of this process, listening from the first use on.
    static StreamProxy& instance();

    // The loopback address the player opens for `source` (an address on `origin`); requests under it
    // are sent to `origin` with "Authorization: <authorization>". Empty when the proxy cannot listen or
    // the source is not on the origin.
    QUrl open(const QUrl& source, const QUrl& origin, const QByteArray& authorization);
    // Forgets the stream of an address given by open(); later requests for it are answered 404.
    void close(const QUrl& proxied);

    bool isListening() const;
    QHostAddress address() const;
    quint16 port() const;
    int openStreams() const { return int(m_routes.size()); }

private:
    struct Route {
        QUrl origin;
        QByteArray authorization;
    };
    class Exchange;

    StreamProxy();
    ~StreamProxy() override;
    bool listen();
    void accept();
    const Route* route(const QByteArray& id) const;
    static QByteArray idOf(const QUrl& proxied);

    QTcpServer* m_server = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QHash<QByteArray, Route> m_routes;
};
