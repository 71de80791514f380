#pragma once

#include "core/network/http_types.h"
#include "core/network/upload_body.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <unordered_map>
#include <functional>
#include <memory>

// One upload as the direct transport sends it.
struct DirectUploadRequest {
    QByteArray method;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers; // Content-Type included; framing headers are ours
    std::shared_ptr<UploadBody> body;
    std::function<void(qint64 done, qint64 total)> onSendProgress;
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds inactivityTimeout{30000};
    std::shared_ptr<HttpCancelToken> cancelToken;
};

// Uploads over HTTP/1.1 on sockets of our own with Nagle's algorithm off.
//
// Qt's HTTP client leaves Nagle on and offers no way to change it. Then the last, partly filled
// segment of every request body waits until the server acknowledges the one before, and servers
// delay that acknowledgement (40 ms on Linux): every chunk of a chunked upload lost about 40 ms,
// which halves the throughput on a fast network. Requests with bodies from files go through here.
//
// One idle connection per origin is kept for the next request; a request that fails on a kept
// connection before any answer arrived is sent once more on a new one (the server may have closed
// it meanwhile). Redirects are not followed: an upload answered with 3xx fails like any other
// status outside the success range.
class DirectUploadTransport {
public:
    DirectUploadTransport();
    ~DirectUploadTransport();

    // The server's answer, whatever its status; transport failures throw TransportError.
    QCoro::Task<HttpResponse> send(DirectUploadRequest request);

    // How many connections were opened; for tests of connection reuse.
    int connectionsOpened() const { return m_opened; }

private:
    struct Idle {
        std::unique_ptr<QAbstractSocket> socket;
        QElapsedTimer since;
        QMetaObject::Connection watch;

        Idle() = default;
        Idle(Idle&&) = default;
        Idle& operator=(Idle&&) = default;
        // A socket closing as it is destroyed says so; nobody must be listening by then.
        ~Idle() { QObject::disconnect(watch); }
    };
    std::unique_ptr<QAbstractSocket> takeIdle(const QString& origin);
    void keepIdle(const QString& origin, std::unique_ptr<QAbstractSocket> socket);

    std::unordered_map<QString, Idle> m_idle;
    int m_opened = 0;
};

// One request/response exchange on one connection.
class DirectUploadExchange : public QObject {
    Q_OBJECT
public:
    DirectUploadExchange(std::unique_ptr<QAbstractSocket> socket, bool connected, QByteArray head,
                         const DirectUploadRequest& request);
    ~DirectUploadExchange() override;

    void start();
    void cancel();
    bool isDone() const { return m_done; }
    const std::optional<HttpResponse>& response() const { return m_response; }
    const std::optional<TransportError>& error() const { return m_error; }
    // True when nothing of an answer arrived before the failure.
    bool failedBeforeAnswer() const { return m_error && m_in.isEmpty() && !m_anyAnswer; }
    // The connection, when it can carry another request.
    std::unique_ptr<QAbstractSocket> takeReusableSocket();

signals:
    void finished();

private:
    enum class Phase { Connecting, Sending, Head, Body, Done };
    enum class Framing { None, Length, Chunked, UntilClose };

    void onReady();
    void pump();
    void onBytesWritten(qint64 bytes);
    void onReadyRead();
    void onDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onTimeout();
    void parse();
    bool parseHead();
    bool parseChunked();
    void succeed();
    void fail(TransportError error);
    void finish();
    void touch();

    std::unique_ptr<QAbstractSocket> m_socket;
    bool m_connected;
    QByteArray m_head;
    DirectUploadRequest m_request;
    QTimer m_timer;
    Phase m_phase = Phase::Connecting;
    qint64 m_written = 0;  // bytes of head and body the socket has sent
    qint64 m_reported = 0; // body bytes last reported as sent
    bool m_bodyQueued = false;
    QByteArray m_in;
    bool m_anyAnswer = false;
    HttpResponse m_building;
    Framing m_framing = Framing::None;
    qint64 m_remaining = 0;
    bool m_keepAlive = false;
    bool m_done = false;
    bool m_reusable = false;
    std::optional<HttpResponse> m_response;
    std::optional<TransportError> m_error;
};
