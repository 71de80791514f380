/*
 * Sets the language header on a request from the appearance service, leaving the request unchanged
 * when that service is null or its code is empty.
 */
#include "core/network/accept_language_interceptor.h"

AcceptLanguageInterceptor::AcceptLanguageInterceptor(std::shared_ptr<IAppearanceConfigService> appearance)
    : m_appearance(std::move(appearance)) {}

QCoro::Task<void> AcceptLanguageInterceptor::onRequest(HttpRequestContext& context) {
    const QString code = m_appearance ? m_appearance->languageCode() : QString();
    if (!code.isEmpty())
        context.setHeader(QByteArrayLiteral("Accept-Language"), code.toUtf8());
    co_return;
}
