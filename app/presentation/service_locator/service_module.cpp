#include "presentation/service_locator/injection.h"

#include "core/platform/connectivity_monitor.h"
#include "core/platform/preferences_store.h"
#include "core/platform/secure_store.h"
#include "core/platform/window_manager.h"
#include "core/services/app_info_service.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "core/services/connectivity_service.h"
#include "core/services/local_data_reset_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"
#include "core/services/snackbar_service.h"
#include "data/sync/sync_registrations.h"

using L = ServiceLocator;

void ServiceModule::setup(ServiceLocator& locator, const PlatformRegistry& platform) {
    locator.registerLazySingleton<IAppLogger>([](L&) { return std::make_shared<AppLoggerImpl>(); });
    locator.registerLazySingleton<IAppInfoService>([](L&) { return std::make_shared<AppInfoServiceImpl>(); });

    // The platform services, as the runner registered them.
    locator.registerSingleton<IPreferencesStore>(platform.get<IPreferencesStore>());
    locator.registerSingleton<ISecureStore>(platform.get<ISecureStore>());
    locator.registerSingleton<IWindowManager>(platform.get<IWindowManager>());
    locator.registerSingleton<IConnectivityMonitor>(platform.get<IConnectivityMonitor>());

    locator.registerLazySingleton<SnackbarServiceImpl>([](L&) { return std::make_shared<SnackbarServiceImpl>(); });
    locator.registerLazySingleton<ISnackbarService>([](L& s) { return s.get<SnackbarServiceImpl>(); });
    locator.registerLazySingleton<ILocalStorageService>(
        [](L& s) { return std::make_shared<LocalStorageService>(s.get<ISecureStore>()); });
    locator.registerLazySingleton<ISessionExpiryNotifier>(
        [](L&) { return std::make_shared<SessionExpiryNotifierImpl>(); });
    locator.registerLazySingleton<ILocalDataResetService>([](L& s) {
        std::shared_ptr<IUserDataStore> database;
        std::shared_ptr<IUserDataStore> cache;
        if (s.isRegistered<IUserDataStore>(QStringLiteral("database")))
            database = s.get<IUserDataStore>(QStringLiteral("database"));
        if (s.isRegistered<IUserDataStore>(QStringLiteral("fileCache")))
            cache = s.get<IUserDataStore>(QStringLiteral("fileCache"));
        return std::make_shared<LocalDataResetServiceImpl>(database, cache, s.get<IAppLogger>());
    });
    locator.registerLazySingleton<IConnectivityService>(
        [](L& s) { return std::make_shared<ConnectivityServiceImpl>(s.get<IConnectivityMonitor>()); });
    locator.registerLazySingleton<IAppearanceConfigService>(
        [](L& s) { return std::make_shared<AppearanceConfigServiceImpl>(s.get<IPreferencesStore>()); });
    registerSyncServices(locator);
}
