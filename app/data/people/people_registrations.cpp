/*
 * Tells the service locator how to build the people client, its repository and its use cases, each
 * layer asking for the one below. Dependencies are looked up inside the lambdas, when an object is
 * built, so what a row needs must be registered by then.
 */
#include "data/people/people_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/people/people_api.h"
#include "data/people/people_repository_impl.h"
#include "domain/people/people_usecases.h"

using L = ServiceLocator;

namespace {
// U must be constructible from the repository pointer alone; a use case with further dependencies
// needs its own factory.
template <typename U> void registerUsecase(ServiceLocator& locator) {
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<IPeopleRepository>()); });
}
} // namespace

void registerPeopleApis(ServiceLocator& locator) {
    locator.registerLazySingleton<PeopleApi>(
        [](L& s) { return std::make_shared<PeopleApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerPeopleRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IPeopleRepository>(
        [](L& s) { return std::make_shared<PeopleRepositoryImpl>(s.get<PeopleApi>()); });
}

void registerPeopleUsecases(ServiceLocator& locator) {
    registerUsecase<GetPeopleUsecase>(locator);
    registerUsecase<GetPersonFacesUsecase>(locator);
    registerUsecase<UpdatePersonUsecase>(locator);
    registerUsecase<SetPersonCoverUsecase>(locator);
    registerUsecase<MergePeopleUsecase>(locator);
    registerUsecase<DeletePersonUsecase>(locator);
}
