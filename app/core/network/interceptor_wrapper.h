#pragma once

#include "core/network/http_interceptor.h"
#include "core/services/app_logger.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"

#include <memory>

// The session interceptor of the authenticated client: puts the bearer token on requests to the
// server, takes over a token the server hands out in "X-Auth-Token", and ends the session when the
// server refuses the token (401 or 498).
class InterceptorWrapper : public IHttpInterceptor {
public:
    static inline const QByteArray kAuthorization = QByteArrayLiteral("Authorization");
    static inline const QByteArray kAuthTokenHeader = QByteArrayLiteral("X-Auth-Token");

    InterceptorWrapper(std::shared_ptr<ILocalStorageService> tokens, std::shared_ptr<IAppLogger> logger,
                       std::shared_ptr<ISessionExpiryNotifier> notifier);

    QCoro::Task<void> onRequest(HttpRequestContext& context) override;
    QCoro::Task<void> onResponse(const HttpRequestContext& context, const HttpResponse& response) override;
    QCoro::Task<void> onError(const HttpRequestContext& context, const TransportError& error) override;

private:
    QCoro::Task<QString> currentToken();

    std::shared_ptr<ILocalStorageService> m_tokens;
    std::shared_ptr<IAppLogger> m_logger;
    std::shared_ptr<ISessionExpiryNotifier> m_notifier;
};
