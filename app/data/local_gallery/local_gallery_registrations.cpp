/*
 * Tells the service locator how to build the device gallery, in three layers: services,
 * repositories that take those services, and use cases that take a repository. Each lambda asks
 * the locator for its dependencies when it is run, not when it is registered. The logger and the
 * preferences store are not registered here, so they must be available by the time a lambda that
 * needs them runs.
 */
#include "data/local_gallery/local_gallery_registrations.h"

#include "core/di/service_locator.h"
#include "core/platform/preferences_store.h"
#include "core/services/app_logger.h"
#include "data/local_gallery/desktop_file_gallery_service.h"
#include "data/local_gallery/desktop_folder_service.h"
#include "data/local_gallery/local_gallery_repository_impl.h"
#include "domain/local_gallery/local_gallery_usecases.h"

using L = ServiceLocator;

void registerLocalGalleryServices(ServiceLocator& locator) {
    locator.registerLazySingleton<IVideoFrameExtractor>(
        [](L&) { return std::make_shared<FfmpegVideoFrameExtractor>(); });
    // Registered under the interface, so dependents such as the repository below never name the
    // desktop class.
    locator.registerLazySingleton<IDeviceGalleryService>([](L& s) {
        return std::make_shared<DesktopFileGalleryServiceImpl>(s.get<IAppLogger>(),
                                                               s.get<IVideoFrameExtractor>());
    });
    locator.registerLazySingleton<IDesktopFolderService>(
        [](L& s) { return std::make_shared<DesktopFolderServiceImpl>(s.get<IPreferencesStore>()); });
}

void registerLocalGalleryRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<ILocalGalleryRepository>([](L& s) {
        return std::make_shared<LocalGalleryRepositoryImpl>(s.get<IDeviceGalleryService>(), s.get<IAppLogger>());
    });
    locator.registerLazySingleton<IDesktopFolderRepository>([](L& s) {
        return std::make_shared<DesktopFolderRepositoryImpl>(s.get<IDesktopFolderService>(),
                                                             s.get<IAppLogger>());
    });
}

namespace {
// Covers the use cases whose constructor takes just the gallery repository. One that needs
// anything else has to be registered by hand.
template <typename U> void registerGalleryUsecase(ServiceLocator& locator) {
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<ILocalGalleryRepository>()); });
}
} // namespace

void registerLocalGalleryUsecases(ServiceLocator& locator) {
    registerGalleryUsecase<GetDeviceAlbumsUsecase>(locator);
    registerGalleryUsecase<GetAlbumMediaUsecase>(locator);
    registerGalleryUsecase<RequestLocalGalleryPermissionUsecase>(locator);
    registerGalleryUsecase<OpenGallerySettingsUsecase>(locator);
    registerGalleryUsecase<GetLocalThumbnailUsecase>(locator);
    registerGalleryUsecase<GetLocalPreviewUsecase>(locator);
    registerGalleryUsecase<GetLocalFileUsecase>(locator);
    registerGalleryUsecase<SaveEditedLocalPhotoUsecase>(locator);
    // The two folder use cases depend on IDesktopFolderRepository, so the helper above does not
    // fit them.
    locator.registerFactory<GetDesktopFoldersUsecase>(
        [](L& s) { return std::make_shared<GetDesktopFoldersUsecase>(s.get<IDesktopFolderRepository>()); });
    locator.registerFactory<AddRecentFolderUsecase>(
        [](L& s) { return std::make_shared<AddRecentFolderUsecase>(s.get<IDesktopFolderRepository>()); });
}
