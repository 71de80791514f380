#include "core/network/interceptor_wrapper.h"

InterceptorWrapper::InterceptorWrapper(std::shared_ptr<ILocalStorageService> tokens,
                                       std::shared_ptr<IAppLogger> logger,
                                       std::shared_ptr<ISessionExpiryNotifier> notifier)
    : m_tokens(std::move(tokens))
    , m_logger(std::move(logger))
    , m_notifier(std::move(notifier)) {}

QCoro::Task<QString> InterceptorWrapper::currentToken() {
    try {
        const std::optional<QString> token = co_await m_tokens->getAuthToken();
        co_return token.value_or(QString());
    } catch (...) {
        // A failing store gives no token: the request goes out without one.
        co_return QString();
    }
}

QCoro::Task<void> InterceptorWrapper::onRequest(HttpRequestContext& context) {
    // The token goes only to the configured server, never to another address a caller passes in.
    if (!context.toServer)
        co_return;
    const QString token = co_await currentToken();
    if (token.isEmpty())
        co_return;
    context.setHeader(kAuthorization, QByteArrayLiteral("Bearer ") + token.toUtf8());
    context.sentToken = token;
}

QCoro::Task<void> InterceptorWrapper::onResponse(const HttpRequestContext& context,
                                                 const HttpResponse& response) {
    if (!context.toServer)
        co_return;
    const QString next = QString::fromUtf8(response.header(kAuthTokenHeader)).trimmed();
    if (next.isEmpty())
        co_return;
    // A late answer to a request of an older session (signed out, signed in again, or a newer
    // rotation) must not bring its token back.
    const QString current = co_await currentToken();
    if (current != context.sentToken.value_or(QString()))
        co_return;
    if (current == next)
        co_return;
    // Started, not awaited: the in-memory copy is set at once, the credential store follows.
    [[maybe_unused]] auto write = m_tokens->setAuthToken(next);
}

QCoro::Task<void> InterceptorWrapper::onError(const HttpRequestContext& context,
                                              const TransportError& error) {
    if (m_logger)
        m_logger->error(QStringLiteral("HTTP request failed: ") + error.message());
    const std::optional<int> status = error.statusCode();
    if (!status || (*status != 401 && *status != 498))
        co_return;
    // Only a refusal of the token this client sent ends the session; a sign-in attempt without a
    // token, or an answer to a request of an already ended session, changes nothing.
    if (!context.sentToken || context.sentToken->isEmpty())
        co_return;
    const QString current = co_await currentToken();
    if (current != *context.sentToken)
        co_return;
    try {
        const Result<void> removed = co_await m_tokens->removeAuthToken();
        if (!removed.ok() && m_logger)
            m_logger->warning(QStringLiteral("Removing the session token failed: ") +
                              removed.failure().message);
    } catch (const std::exception& e) {
        if (m_logger)
            m_logger->warning(QStringLiteral("Removing the session token failed: ") +
                              QString::fromUtf8(e.what()));
    } catch (...) {
        if (m_logger)
            m_logger->warning(QStringLiteral("Removing the session token failed"));
    }
    if (m_notifier)
        m_notifier->notifyExpired();
}
