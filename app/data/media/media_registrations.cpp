/*
 * Wires the media operations into the service locator in layers: one shared MediaApi over the HTTP
 * client, one shared repository behind IMediaRepository, and short-lived use cases on top. A
 * request for a use case pulls the chain downward, from use case to repository to api to HTTP
 * client. The lambdas look up their dependencies when they run, so the HTTP client must be
 * registered by then.
 */
#include "data/media/media_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/media/media_api.h"
#include "data/media/media_repository_impl.h"
#include "domain/media/get_media_exif_usecase.h"
#include "domain/media/media_usecases.h"

using L = ServiceLocator;

namespace {
// A use case is made anew for each request, over the one repository.
template <typename U> void registerUsecase(ServiceLocator& locator) {
    // U needs a constructor that accepts the repository pointer; a use case with other
    // dependencies does not compile through this helper and needs its own registration.
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<IMediaRepository>()); });
}
} // namespace

void registerMediaApis(ServiceLocator& locator) {
    // baseUrl() is read when the client is made, so the client gets the address in force at that
    // moment.
    locator.registerLazySingleton<MediaApi>(
        [](L& s) { return std::make_shared<MediaApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerMediaRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IMediaRepository>(
        [](L& s) { return std::make_shared<MediaRepositoryImpl>(s.get<MediaApi>()); });
}

void registerMediaUsecases(ServiceLocator& locator) {
    locator.registerFactory<GetMediaExifUsecase>(
        [](L& s) { return std::make_shared<GetMediaExifUsecase>(s.get<IMediaRepository>()); });
    registerUsecase<ArchiveMediaUsecase>(locator);
    registerUsecase<StackMediaUsecase>(locator);
    registerUsecase<UnstackMediaUsecase>(locator);
    registerUsecase<SetPrimaryMediaUsecase>(locator);
    registerUsecase<BatchEditMediaUsecase>(locator);
    registerUsecase<DeleteMediaUsecase>(locator);
    registerUsecase<SetMediaLocationUsecase>(locator);
    registerUsecase<GetEditVersionsUsecase>(locator);
    registerUsecase<ActivateEditVersionUsecase>(locator);
    registerUsecase<DeleteEditVersionUsecase>(locator);
    registerUsecase<GetTrashUsecase>(locator);
    registerUsecase<RestoreMediaUsecase>(locator);
    registerUsecase<PurgeMediaUsecase>(locator);
    registerUsecase<EmptyTrashUsecase>(locator);
    registerUsecase<QuarantineRestoreCheckUsecase>(locator);
    registerUsecase<QuarantineRestoreUsecase>(locator);
    registerUsecase<CopyMediaBetweenAlbumsUsecase>(locator);
    registerUsecase<MoveMediaBetweenAlbumsUsecase>(locator);
}
