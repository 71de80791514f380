/*
 * Fills the service locator at start-up. Platform services come ready-made from the
 * PlatformRegistry and are handed over at once, so the registry must be complete before
 * registerCoreServices() runs. Most of the core's own services are given as factories that ask the
 * locator for their dependencies when they run, not at registration. The named IUserDataStore
 * entries are not registered here and must be in the locator by the time the reset service's
 * factory runs.
 */
#include "core/services/core_registrations.h"

#include "core/di/service_locator.h"
#include "core/platform/platform_registry.h"
#include "core/platform/apple_sign_in.h"
#include "core/platform/audio_player.h"
#include "core/platform/clipboard.h"
#include "core/platform/google_sign_in.h"
#include "core/platform/connectivity_monitor.h"
#include "core/platform/dialogs_service.h"
#include "core/platform/local_notifications.h"
#include "core/platform/photo_library.h"
#include "core/platform/share_sheet.h"
#include "core/platform/url_opener.h"
#include "core/platform/wake_lock.h"
#include "core/platform/preferences_store.h"
#include "core/platform/secure_store.h"
#include "core/platform/window_manager.h"
#include "core/services/app_info_service.h"
#include "core/services/app_lifecycle_source.h"
#include "core/services/account_memory_resets.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "core/services/clock.h"
#include "core/services/connectivity_service.h"
#include "core/services/local_data_reset_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"
#include "core/services/share_service.h"
#include "core/services/snackbar_service.h"

#include "core/platform/push_messaging.h"

#include <stdexcept>
#include <typeinfo>

using L = ServiceLocator;

namespace {
// A facade the runner did not register is a wiring fault: it fails start-up loudly.
template <typename Facade> void registerPlatformFacade(ServiceLocator& locator, const PlatformRegistry& platform) {
    // The registry finds a service by the exact type it was added under. One added as its concrete
    // class, which is what template deduction from a make_shared of that class gives, is not found
    // here, and a null one was not stored; both end in the exception below.
    std::shared_ptr<Facade> service = platform.get<Facade>();
    // The message carries the compiler's own form of the type name; GCC and Clang write IUrlOpener
    // as "10IUrlOpener".
    if (!service)
        throw std::logic_error(std::string("no platform service registered for ") + typeid(Facade).name());
    locator.registerSingleton<Facade>(std::move(service));
}
} // namespace

void registerCoreServices(ServiceLocator& locator, const PlatformRegistry& platform) {
    locator.registerLazySingleton<IAppLogger>([](L&) { return std::make_shared<AppLoggerImpl>(); });
    locator.registerLazySingleton<IAppInfoService>([](L&) { return std::make_shared<AppInfoServiceImpl>(); });
    // The constructor looks up the application object, so that object must exist when this factory
    // runs, or no state changes are followed.
    locator.registerLazySingleton<AppLifecycleSource>([](L&) { return std::make_shared<AppLifecycleSource>(); });

    // The platform services, as the runner registered them.
    locator.registerSingleton<IPreferencesStore>(platform.get<IPreferencesStore>());
    locator.registerSingleton<ISecureStore>(platform.get<ISecureStore>());
    locator.registerSingleton<IWindowManager>(platform.get<IWindowManager>());
    locator.registerSingleton<IConnectivityMonitor>(platform.get<IConnectivityMonitor>());
    // Services taken through the helper are mandatory even where the desktop lacks the feature:
    // without a share sheet, an object whose share() answers false still has to be registered.
    registerPlatformFacade<IUrlOpener>(locator, platform);
    registerPlatformFacade<IClipboard>(locator, platform);
    registerPlatformFacade<IShareSheet>(locator, platform);
    registerPlatformFacade<IDialogsService>(locator, platform);
    registerPlatformFacade<ILocalNotifications>(locator, platform);
    registerPlatformFacade<IPhotoLibrary>(locator, platform);
    registerPlatformFacade<IWakeLock>(locator, platform);
    registerPlatformFacade<IGoogleSignIn>(locator, platform);
    registerPlatformFacade<IAppleSignIn>(locator, platform);
    registerPlatformFacade<IPushMessaging>(locator, platform);
    registerPlatformFacade<IAudioPlayerFactory>(locator, platform);

    locator.registerSingleton<AccountMemoryResets>(std::make_shared<AccountMemoryResets>());
    locator.registerSingleton<IClock>(SystemClock::shared());
    locator.registerLazySingleton<SnackbarServiceImpl>([](L&) { return std::make_shared<SnackbarServiceImpl>(); });
    // Resolves through the concrete class's entry instead of building a second object, so both
    // types lead to the same snackbar service.
    locator.registerLazySingleton<ISnackbarService>([](L& s) { return s.get<SnackbarServiceImpl>(); });
    locator.registerLazySingleton<ShareService>([](L& s) {
        return std::make_shared<ShareService>(s.get<IShareSheet>(), s.get<IClipboard>(), s.get<ISnackbarService>());
    });
    locator.registerLazySingleton<ILocalStorageService>(
        [](L& s) { return std::make_shared<LocalStorageService>(s.get<ISecureStore>()); });
    locator.registerLazySingleton<ISessionExpiryNotifier>(
        [](L&) { return std::make_shared<SessionExpiryNotifierImpl>(); });
    locator.registerLazySingleton<ILocalDataResetService>([](L& s) {
        // These stores share one interface and are told apart by name. The category scope goes
        // into the memory list, which is emptied after the database and the file cache.
        QList<std::shared_ptr<IUserDataStore>> memory{s.get<IUserDataStore>(QStringLiteral("galleryCategoryScope"))};
        return std::make_shared<LocalDataResetServiceImpl>(s.get<IUserDataStore>(QStringLiteral("database")),
                                                           s.get<IUserDataStore>(QStringLiteral("fileCache")),
                                                           s.get<IAppLogger>(), memory);
    });
    locator.registerLazySingleton<IConnectivityService>(
        [](L& s) { return std::make_shared<ConnectivityServiceImpl>(s.get<IConnectivityMonitor>()); });
    locator.registerLazySingleton<IAppearanceConfigService>(
        [](L& s) { return std::make_shared<AppearanceConfigServiceImpl>(s.get<IPreferencesStore>()); });
}
