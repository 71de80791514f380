/*
 * Wires the search into the service locator in three layers: API client, repository and use case.
 * The lambdas fetch the layer below only when they run, so all three rows and the one for
 * IHttpClient must exist before the first use case is made.
 */
#include "data/search/search_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/search/search_api.h"
#include "data/search/search_repository_impl.h"
#include "domain/search/search_usecases.h"

using L = ServiceLocator;

void registerSearchApis(ServiceLocator& locator) {
    locator.registerLazySingleton<SearchApi>(
        [](L& s) { return std::make_shared<SearchApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerSearchRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<ISearchRepository>(
        [](L& s) { return std::make_shared<SearchRepositoryImpl>(s.get<SearchApi>()); });
}

void registerSearchUsecases(ServiceLocator& locator) {
    locator.registerFactory<SearchMetaUsecase>(
        [](L& s) { return std::make_shared<SearchMetaUsecase>(s.get<ISearchRepository>()); });
}
