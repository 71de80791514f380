/*
 * Tells the locator how to build the geo client, the repository over it and the use cases over
 * that. Dependencies are looked up when a factory runs and not when it is registered, so these
 * functions may be called in any order, provided all have run before the first use case is
 * requested.
 */
#include "data/geo/geo_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/geo/geo_api.h"
#include "data/geo/geo_repository_impl.h"
#include "domain/geo/geo_usecases.h"

using L = ServiceLocator;

namespace {
template <typename U> void registerUsecase(ServiceLocator& locator) {
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<IGeoRepository>()); });
}
} // namespace

void registerGeoApis(ServiceLocator& locator) {
    // IHttpClient isn't registered here, so the locator must know it by the time GeoApi is first
    // built.
    locator.registerLazySingleton<GeoApi>(
        [](L& s) { return std::make_shared<GeoApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerGeoRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IGeoRepository>(
        [](L& s) { return std::make_shared<GeoRepositoryImpl>(s.get<GeoApi>()); });
}

void registerGeoUsecases(ServiceLocator& locator) {
    registerUsecase<GetGeoClustersUsecase>(locator);
    registerUsecase<GetGeoClusterPhotosUsecase>(locator);
    registerUsecase<GetGeoPlacesUsecase>(locator);
    registerUsecase<GetGeoCountriesUsecase>(locator);
}
