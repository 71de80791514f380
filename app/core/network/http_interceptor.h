#pragma once

#include "core/network/http_types.h"

#include <QCoroTask>
#include <QUrl>

// True when both addresses have the same scheme, host and port (default ports filled in).
bool isSameOrigin(const QUrl& a, const QUrl& b);

// One request as the interceptors see it on its way out and back.
struct HttpRequestContext {
    HttpRequest request;
    QUrl url; // absolute, query included
    QList<QPair<QByteArray, QByteArray>> headers;
    // The request goes to the configured server (same origin as its base address).
    bool toServer = false;
    // The session token the session interceptor put into "Authorization", when it did.
    std::optional<QString> sentToken;

    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // Replaces every header of that name (case-insensitive).
    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
};

// A hook on every request of a client. The client runs onRequest in order before sending, then
// onResponse for a success status or onError for every failure; the error still reaches the caller.
class IHttpInterceptor {
public:
    virtual ~IHttpInterceptor() = default;
    virtual QCoro::Task<void> onRequest(HttpRequestContext& context) {
        Q_UNUSED(context);
        co_return;
    }
    virtual QCoro::Task<void> onResponse(const HttpRequestContext& context, const HttpResponse& response) {
        Q_UNUSED(context);
        Q_UNUSED(response);
        co_return;
    }
    virtual QCoro::Task<void> onError(const HttpRequestContext& context, const TransportError& error) {
        Q_UNUSED(context);
        Q_UNUSED(error);
        co_return;
    }
};
