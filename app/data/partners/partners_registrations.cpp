/*
 * Connects the partners feature to the service locator, from the HTTP client up through api and
 * repository to the use cases. The lambdas resolve their dependency when an instance is made, so
 * the functions may be called in any order before the first lookup.
 */
#include "data/partners/partners_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/partners/partners_api.h"
#include "data/partners/partners_repository_impl.h"
#include "domain/partners/partners_usecases.h"

using L = ServiceLocator;

namespace {
// Fits any use case whose constructor takes just the partners repository; one with further
// dependencies needs a registration of its own.
template <typename U> void registerUsecase(ServiceLocator& locator) {
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<IPartnersRepository>()); });
}
} // namespace

void registerPartnersApis(ServiceLocator& locator) {
    locator.registerLazySingleton<PartnersApi>(
        [](L& s) { return std::make_shared<PartnersApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerPartnersRepositories(ServiceLocator& locator) {
    // The interface is the key here, so asking the locator for PartnersRepositoryImpl would not
    // find this entry.
    locator.registerLazySingleton<IPartnersRepository>(
        [](L& s) { return std::make_shared<PartnersRepositoryImpl>(s.get<PartnersApi>()); });
}

void registerPartnersUsecases(ServiceLocator& locator) {
    registerUsecase<GetPartnersUsecase>(locator);
    registerUsecase<AddPartnerUsecase>(locator);
    registerUsecase<DeletePartnerUsecase>(locator);
    registerUsecase<GetPartnerSharesUsecase>(locator);
    registerUsecase<UpdatePartnerSharesUsecase>(locator);
    registerUsecase<FetchPartnerGalleryUsecase>(locator);
}
