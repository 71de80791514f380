/*
 * Assembles the interceptor list for each kind of client and hands it over with the options. Each
 * call makes a new client, but the interceptors are shared pointers, so clients given the same one
 * share its state.
 */
#include "core/network/http_client_factory.h"

std::shared_ptr<ApiHttpClient>
HttpClientFactory::createClient(std::shared_ptr<AcceptLanguageInterceptor> language,
                                std::shared_ptr<InterceptorWrapper> session, const InterceptorLogger& logger,
                                HttpClientOptions options) {
    QList<std::shared_ptr<IHttpInterceptor>> interceptors{std::move(session), std::move(language),
                                                          logger.getLogger()};
    return std::make_shared<ApiHttpClient>(std::move(interceptors), std::move(options));
}

std::shared_ptr<PublicHttpClient>
HttpClientFactory::createPublicClient(std::shared_ptr<AcceptLanguageInterceptor> language,
                                      const InterceptorLogger& logger, HttpClientOptions options) {
    // Takes no session parameter, so a caller cannot attach one to the public client by mistake.
    QList<std::shared_ptr<IHttpInterceptor>> interceptors{std::move(language), logger.getLogger()};
    return std::make_shared<PublicHttpClient>(std::move(interceptors), std::move(options));
}
