/*
 * Tells the service locator how to build the album API client, the two repositories and the use
 * cases. Registering only hands over factory functions; when one runs, it asks the locator for the
 * layer below, so a use case pulls in its repository, the repository its API client, and the album
 * client the HTTP client. IHttpClient and FamiliesApi are not registered by these functions and
 * must be known to the locator before something that needs them is requested.
 */
#include "data/albums/albums_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "data/albums/albums_api.h"
#include "data/albums/albums_repository_impl.h"
#include "domain/albums/albums_usecases.h"

using L = ServiceLocator;

void registerAlbumsApis(ServiceLocator& locator) {
    // The factory resolves through its own argument s and captures nothing. The base URL is read
    // when the client is built, not when this row is registered.
    locator.registerLazySingleton<AlbumsApi>(
        [](L& s) { return std::make_shared<AlbumsApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerAlbumsRepositories(ServiceLocator& locator) {
    // Registered under the interface, because that is the type the use-case rows ask for.
    locator.registerLazySingleton<IAlbumsRepository>(
        [](L& s) { return std::make_shared<AlbumsRepositoryImpl>(s.get<AlbumsApi>()); });
    // The family album endpoints live on the families client.
    locator.registerLazySingleton<IFamilyAlbumsRepository>(
        [](L& s) { return std::make_shared<FamilyAlbumsRepositoryImpl>(s.get<FamiliesApi>()); });
}

void registerAlbumsUsecases(ServiceLocator& locator) {
    // These helpers hold no repository, only the way to get one, so the lookup waits until a use
    // case is built. The factories capture them by value since the locals are gone once this
    // function returns.
    auto repo = [](L& s) { return s.get<IAlbumsRepository>(); };
    auto familyRepo = [](L& s) { return s.get<IFamilyAlbumsRepository>(); };
    locator.registerFactory<FetchAlbumsUsecase>(
        [repo](L& s) { return std::make_shared<FetchAlbumsUsecase>(repo(s)); });
    locator.registerFactory<FetchAlbumMediaUsecase>(
        [repo](L& s) { return std::make_shared<FetchAlbumMediaUsecase>(repo(s)); });
    locator.registerFactory<CreateAlbumUsecase>(
        [repo](L& s) { return std::make_shared<CreateAlbumUsecase>(repo(s)); });
    locator.registerFactory<UpdateAlbumUsecase>(
        [repo](L& s) { return std::make_shared<UpdateAlbumUsecase>(repo(s)); });
    locator.registerFactory<DeleteAlbumUsecase>(
        [repo](L& s) { return std::make_shared<DeleteAlbumUsecase>(repo(s)); });
    locator.registerFactory<DeleteAlbumMediaUsecase>(
        [repo](L& s) { return std::make_shared<DeleteAlbumMediaUsecase>(repo(s)); });
    locator.registerFactory<SetAlbumLocationUsecase>(
        [repo](L& s) { return std::make_shared<SetAlbumLocationUsecase>(repo(s)); });
    locator.registerFactory<GetAlbumCopyPlanUsecase>(
        [repo](L& s) { return std::make_shared<GetAlbumCopyPlanUsecase>(repo(s)); });
    locator.registerFactory<MoveAlbumUsecase>(
        [repo](L& s) { return std::make_shared<MoveAlbumUsecase>(repo(s)); });
    locator.registerFactory<CopyAlbumUsecase>(
        [repo](L& s) { return std::make_shared<CopyAlbumUsecase>(repo(s)); });
    locator.registerFactory<FetchFamilyAlbumsUsecase>(
        [familyRepo](L& s) { return std::make_shared<FetchFamilyAlbumsUsecase>(familyRepo(s)); });
    locator.registerFactory<FetchFamilyAlbumMediaUsecase>(
        [familyRepo](L& s) { return std::make_shared<FetchFamilyAlbumMediaUsecase>(familyRepo(s)); });
    locator.registerFactory<CreateFamilyAlbumUsecase>(
        [familyRepo](L& s) { return std::make_shared<CreateFamilyAlbumUsecase>(familyRepo(s)); });
}
