/*
 * Registers the push service so that one instance is built from the locator when it is first asked
 * for. Most collaborators are resolved at that moment and handed over as shared pointers, while
 * the video downloader and the export screen go in as callables that run later.
 */
#include "data/services/push_registrations.h"

#include "build_config.h"
#include "core/di/service_locator.h"
#include "data/services/push_notification_service_impl.h"

using L = ServiceLocator;

void registerPushServices(ServiceLocator& locator) {
    locator.registerLazySingleton<IPushNotificationService>([](L& s) {
        // The downloader callable set below keeps a reference to the locator, so the locator must
        // outlive the service.
        PushNotificationServiceImpl::Dependencies deps;
        deps.push = s.get<IPushMessaging>();
        deps.devices = s.get<IDeviceRepository>();
        deps.storage = s.get<ILocalStorageService>();
        deps.notifications = s.get<ILocalNotifications>();
        deps.urlOpener = s.get<IUrlOpener>();
        deps.logger = s.get<IAppLogger>();
        // Resolved when a message asks for it: the start-up builds no download chain.
        deps.memoryVideos = [&s] { return s.get<IMemoryVideoAutoDownloader>(); };
        // The screens object is fetched once, here, and kept alive by the lambda's own copy.
        deps.openArchiveExport = [screens = s.get<IPushScreens>()] { return screens->openArchiveExport(); };
        deps.downloadSite = QStringLiteral(QUILLANE_DOWNLOAD_SITE);
        return std::make_shared<PushNotificationServiceImpl>(std::move(deps));
    });
}
