/*
 * Registers the chain that saves originals: the use case asks the download service, which combines
 * the downloader, the photo library and the logger. The HTTP client, the library and the logger
 * are not registered here and must be known to the locator by the time the lambdas run.
 */
#include "data/media_download/media_download_registrations.h"

#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/platform/photo_library.h"
#include "core/services/app_logger.h"
#include "data/media_download/media_download_service_impl.h"
#include "data/media_download/media_original_downloader.h"
#include "domain/media_download/download_original_usecase.h"

using L = ServiceLocator;

void registerMediaDownloadServices(ServiceLocator& locator) {
    locator.registerLazySingleton<MediaOriginalDownloader>(
        [](L& s) { return std::make_shared<MediaOriginalDownloader>(s.get<IHttpClient>()); });
    locator.registerLazySingleton<IMediaDownloadService>([](L& s) {
        return std::make_shared<MediaDownloadServiceImpl>(s.get<MediaOriginalDownloader>(),
                                                          s.get<IPhotoLibrary>(), s.get<IAppLogger>());
    });
}

void registerMediaDownloadUsecases(ServiceLocator& locator) {
    // The interface registration below forwards to this one, so the constructor arguments are
    // stated once and a request by either type yields a new object.
    locator.registerFactory<DownloadOriginalUsecase>(
        [](L& s) { return std::make_shared<DownloadOriginalUsecase>(s.get<IMediaDownloadService>()); });
    // The viewer asks for it by the interface it can stand in for in tests.
    locator.registerFactory<IDownloadOriginalUsecase>([](L& s) { return s.get<DownloadOriginalUsecase>(); });
}
