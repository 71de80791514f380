/*
 * Registers the sync database with its daos, and the settings and fingerprint services, as lazy
 * singletons. The lambdas resolve their dependencies when they run, so nothing is opened or read
 * by the registration itself.
 */
#include "data/sync/sync_registrations.h"

#include "core/di/service_locator.h"
#include "core/platform/preferences_store.h"
#include "data/sync/database/app_database.h"
#include "data/sync/database/gallery_category_dao.h"
#include "data/sync/database/sync_meta_dao.h"
#include "data/sync/database/upload_queue_dao.h"
#include "data/sync/services/file_hash_service.h"
#include "data/sync/services/sync_config_service.h"

using L = ServiceLocator;

void registerSyncDatabase(ServiceLocator& locator) {
    // The daos and the IUserDataStore entry below all resolve this one entry. A second AppDatabase
    // would separate what the daos write from what the reset empties.
    locator.registerLazySingleton<AppDatabase>([](L&) { return std::make_shared<AppDatabase>(); });
    // The local data reset empties it on sign-out.
    locator.registerLazySingleton<IUserDataStore>([](L& s) { return s.get<AppDatabase>(); },
                                                  QStringLiteral("database"));
    locator.registerLazySingleton<UploadQueueDao>(
        [](L& s) { return std::make_shared<UploadQueueDao>(s.get<AppDatabase>()); });
    locator.registerLazySingleton<SyncMetaDao>([](L& s) { return std::make_shared<SyncMetaDao>(s.get<AppDatabase>()); });
    locator.registerLazySingleton<GalleryCategoryDao>(
        [](L& s) { return std::make_shared<GalleryCategoryDao>(s.get<AppDatabase>()); });
}

void registerSyncServices(ServiceLocator& locator) {
    // Sharing one instance matters, since the known fingerprints and the readings under way are
    // kept inside it.
    locator.registerLazySingleton<IFileHashService>([](L&) { return std::make_shared<FileHashServiceImpl>(); });
    // Needs IPreferencesStore to be registered by the time the settings are first resolved.
    locator.registerLazySingleton<ISyncConfigService>(
        [](L& s) { return std::make_shared<SyncConfigServiceImpl>(s.get<IPreferencesStore>()); });
}
