#pragma once

#include "core/network/http_types.h"
#include "core/network/upload_body.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

// One upload as the curl transport sends it.
struct CurlUploadRequest {
    QByteArray method;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers; // Content-Type included; framing headers are ours
    std::shared_ptr<UploadBody> body;
    std::function<void(qint64 done, qint64 total)> onSendProgress;
    std::chrono::milliseconds connectTimeout{30000};
    // Without a byte in either direction while the body is sent or the answer is received.
    std::chrono::milliseconds inactivityTimeout{30000};
    // From the last byte of the body to the first byte of the answer, for a server that stores or
    // assembles a large file before it answers; unset: the inactivity limit.
    std::optional<std::chrono::milliseconds> answerTimeout;
    std::shared_ptr<HttpCancelToken> cancelToken;
};

// Uploads (bodies from files and forms) over libcurl, driven from the Qt event loop through curl's
// multi interface.
//
// Qt's HTTP client leaves Nagle's algorithm on and offers no way to change it; the last, partly
// filled segment of every body then waits for the server's delayed acknowledgement (40 ms on
// Linux), which halves the throughput of a chunked upload. curl sends with TCP_NODELAY, keeps one
// connection per origin for the next request, and sends a request once more on a new connection
// when a kept one turns out closed. Bodies are read from disk in bounded pieces as curl asks for
// them. Redirects are not followed. The proxy is the one Qt chooses for the address (the
// application proxy, or the system's settings with http_proxy, https_proxy and no_proxy).
class CurlUploadTransport : public QObject {
    Q_OBJECT
public:
    CurlUploadTransport();
    ~CurlUploadTransport() override;

    // The server's answer, whatever its status; transport failures throw TransportError.
    QCoro::Task<HttpResponse> send(CurlUploadRequest request);

    // How many connections were opened; for tests of connection reuse.
    int connectionsOpened() const { return m_opened; }

    // Trusted besides the system's store; for tests against a server with a certificate of their own.
    void addTrustedCertificate(const QSslCertificate& certificate);

    struct Transfer;

private:
    struct Watch;
    static int onSocket(void* easy, int socket, int what, void* self, void* socketData);
    static int onTimer(void* multi, long timeoutMs, void* self);
    void drive(int socket, int events);
    void collectFinished();
    void finish(Transfer* transfer, std::optional<TransportError> error);

    void* m_multi = nullptr;
    QTimer m_timer;
    std::unordered_map<int, std::unique_ptr<Watch>> m_watches;
    std::unordered_map<void*, Transfer*> m_running;
    QByteArray m_trustedPem;
    int m_opened = 0;
};
