/*
 * Registers the three layers behind the public links: the HTTP client class, the repository over
 * it and the use cases. Each layer finds the one below through the locator when it is built, so
 * all three functions must have run before a use case is requested.
 */
#include "data/shares/shares_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/shares/shares_api.h"
#include "data/shares/shares_repository_impl.h"
#include "domain/shares/shares_usecases.h"

using L = ServiceLocator;

void registerSharesApis(ServiceLocator& locator) {
    locator.registerLazySingleton<SharesApi>(
        [](L& s) { return std::make_shared<SharesApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerSharesRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<ISharesRepository>(
        [](L& s) { return std::make_shared<SharesRepositoryImpl>(s.get<SharesApi>()); });
}

namespace {
// Works for use cases whose constructor takes just the shares repository; one that needs more must
// be registered by hand.
template <typename U> void registerUsecase(ServiceLocator& locator) {
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<ISharesRepository>()); });
}
} // namespace

void registerSharesUsecases(ServiceLocator& locator) {
    registerUsecase<GetSharesUsecase>(locator);
    registerUsecase<CreateShareUsecase>(locator);
    registerUsecase<DeleteShareUsecase>(locator);
}
