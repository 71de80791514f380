/*
 * Wires the public link feature in three layers: the API takes the named public HTTP client, the
 * repository takes the API, and the use case takes the repository. Each lambda resolves its
 * dependency from the locator only when it runs.
 */
#include "data/public_share/public_share_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/network/network_registrations.h"
#include "data/public_share/public_share_api.h"
#include "data/public_share/public_share_repository_impl.h"
#include "domain/public_share/public_share_usecases.h"

using L = ServiceLocator;

void registerPublicShareApis(ServiceLocator& locator) {
    // The public client: no session token, and its 401 answers never end the session.
    locator.registerLazySingleton<PublicShareApi>([](L& s) {
        // The client is looked up by name; it must be registered before the API is first resolved.
        return std::make_shared<PublicShareApi>(s.get<IHttpClient>(kPublicClientName), ApiSettings::baseUrl());
    });
}

void registerPublicShareRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IPublicShareRepository>(
        [](L& s) { return std::make_shared<PublicShareRepositoryImpl>(s.get<PublicShareApi>()); });
}

void registerPublicShareUsecases(ServiceLocator& locator) {
    // A factory builds a new use case per request, while all of them share the one repository.
    locator.registerFactory<GetPublicShareUsecase>(
        [](L& s) { return std::make_shared<GetPublicShareUsecase>(s.get<IPublicShareRepository>()); });
}
