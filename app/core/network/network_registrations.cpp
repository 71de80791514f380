/*
 * Tells the service locator how to build the interceptors and the two HTTP clients. Each factory
 * fetches what it needs from the locator when it runs, so storage, logger, session notifier and
 * appearance settings must be obtainable there by then. Both clients ask for the same language and
 * log interceptors.
 */
#include "core/network/network_registrations.h"

#include "core/network/http_client_factory.h"

using L = ServiceLocator;

void registerNetworkServices(ServiceLocator& locator) {
    locator.registerLazySingleton<InterceptorWrapper>([](L& s) {
        return std::make_shared<InterceptorWrapper>(s.get<ILocalStorageService>(), s.get<IAppLogger>(),
                                                    s.get<ISessionExpiryNotifier>());
    });
    locator.registerLazySingleton<InterceptorLogger>(
        [](L&) { return std::make_shared<InterceptorLogger>(); });
    locator.registerLazySingleton<AcceptLanguageInterceptor>(
        [](L& s) { return std::make_shared<AcceptLanguageInterceptor>(s.get<IAppearanceConfigService>()); });
    locator.registerLazySingleton<IHttpClient>([](L& s) -> std::shared_ptr<IHttpClient> {
        return HttpClientFactory::createClient(s.get<AcceptLanguageInterceptor>(),
                                               s.get<InterceptorWrapper>(), *s.get<InterceptorLogger>());
    });
    // The name keeps this entry apart from the unnamed IHttpClient above; no InterceptorWrapper is
    // passed here.
    locator.registerLazySingleton<IHttpClient>(
        [](L& s) -> std::shared_ptr<IHttpClient> {
            return HttpClientFactory::createPublicClient(s.get<AcceptLanguageInterceptor>(),
                                                         *s.get<InterceptorLogger>());
        },
        kPublicClientName);
}
