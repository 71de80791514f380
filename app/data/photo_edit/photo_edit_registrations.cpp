/*
 * Registers the photo edit repository and its upload use case with the service locator. The
 * repository needs the sync client, the file hasher and the logger to be registered by the time it
 * is built. The use case can be asked for by class or by interface, and the interface row forwards
 * to the class row.
 */
#include "data/photo_edit/photo_edit_registrations.h"

#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "data/photo_edit/photo_edit_repository_impl.h"
#include "data/sync/api/sync_api.h"
#include "data/sync/services/file_hash_service.h"
#include "domain/photo_edit/upload_photo_edit_usecase.h"

using L = ServiceLocator;

void registerPhotoEditRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IPhotoEditRepository>([](L& s) {
        return std::make_shared<PhotoEditRepositoryImpl>(s.get<SyncApi>(), s.get<IFileHashService>(),
                                                         s.get<IAppLogger>());
    });
}

void registerPhotoEditUsecases(ServiceLocator& locator) {
    locator.registerFactory<UploadPhotoEditUsecase>(
        [](L& s) { return std::make_shared<UploadPhotoEditUsecase>(s.get<IPhotoEditRepository>()); });
    // The viewer and the gallery ask for it by the interface they can stand in for in tests.
    locator.registerFactory<IUploadPhotoEditUsecase>([](L& s) { return s.get<UploadPhotoEditUsecase>(); });
}
