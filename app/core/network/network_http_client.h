#pragma once

#include "core/network/http_client.h"
#include "core/network/http_interceptor.h"

#include <QNetworkAccessManager>

class CurlUploadTransport;
#include <chrono>
#include <functional>
#include <memory>

struct HttpClientOptions {
    // The server's base address, read anew for each request: it resolves relative request paths and
    // decides which requests go to the server. Empty: ApiSettings::baseUri().
    std::function<QUrl()> baseAddress;
    // Time to get a connection and send the first bytes.
    std::chrono::milliseconds connectTimeout{30000};
    // Time without any byte in either direction; HttpRequest::inactivityTimeout overrides it.
    std::chrono::milliseconds inactivityTimeout{30000};
};

// An HTTP client over QNetworkAccessManager (uploads from files and forms over CurlUploadTransport):
// JSON, raw, file-region and multipart bodies, JSON, byte
// and stream answers (optionally written to a file), progress, cancel tokens, time-outs, and the
// interceptors of the client kind. A status outside 200–299 is a TransportError with the response.
class NetworkHttpClient : public IHttpClient {
public:
    NetworkHttpClient(QList<std::shared_ptr<IHttpInterceptor>> interceptors, HttpClientOptions options);
    ~NetworkHttpClient() override;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

    QUrl baseAddress() const;
    // The absolute address of a request: an absolute path as it is, a relative one under the base
    // address (its path kept), the query added.
    QUrl resolve(const HttpRequest& request) const;

private:
    QCoro::Task<HttpResponse> perform(HttpRequestContext& context);
    QCoro::Task<HttpResponse> performUpload(HttpRequestContext& context);

    QList<std::shared_ptr<IHttpInterceptor>> m_interceptors;
    HttpClientOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<CurlUploadTransport> m_uploads;
};

// The authenticated client: session interceptor, language, request log.
class ApiHttpClient : public NetworkHttpClient {
public:
    using NetworkHttpClient::NetworkHttpClient;
};

// The public client: language and request log only; never sends a token, never ends the session.
class PublicHttpClient : public NetworkHttpClient {
public:
    using NetworkHttpClient::NetworkHttpClient;
};
