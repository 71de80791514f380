#include "data/media/media_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/media/media_api.h"
#include "data/media/media_repository_impl.h"
#include "domain/media/get_media_exif_usecase.h"

using L = ServiceLocator;

void registerMediaApis(ServiceLocator& locator) {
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
}
