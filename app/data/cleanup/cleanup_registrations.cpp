/*
 * Wires the clean-up review into the service locator as a chain from use case to repository to API
 * client to HTTP client. The server address comes from ApiSettings in two forms, one for requests
 * and one for preview addresses.
 */
#include "data/cleanup/cleanup_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/cleanup/cleanup_api.h"
#include "data/cleanup/cleanup_repository_impl.h"
#include "domain/cleanup/cleanup_usecases.h"

using L = ServiceLocator;

namespace {
// U must be constructible from a shared ICleanupRepository alone; a use case with more
// collaborators needs a row of its own.
template <typename U> void registerUsecase(ServiceLocator& locator) {
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<ICleanupRepository>()); });
}
} // namespace

void registerCleanupApis(ServiceLocator& locator) {
    locator.registerLazySingleton<CleanupApi>(
        [](L& s) { return std::make_shared<CleanupApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerCleanupRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<ICleanupRepository>([](L& s) {
        return std::make_shared<CleanupRepositoryImpl>(s.get<CleanupApi>(), ApiSettings::baseUri());
    });
}

void registerCleanupUsecases(ServiceLocator& locator) {
    registerUsecase<GetCleanupStatsUsecase>(locator);
    registerUsecase<GetCleanupStackUsecase>(locator);
    registerUsecase<DecideCleanupUsecase>(locator);
    registerUsecase<UndoCleanupUsecase>(locator);
}
