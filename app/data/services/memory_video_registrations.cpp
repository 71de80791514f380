/*
 * Tells the service locator how to build the clip downloader and the saver that uses it. Both are
 * lazy singletons, so their dependencies are looked up when the service is first requested and not
 * during registration.
 */
#include "data/services/memory_video_registrations.h"

#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/services/app_logger.h"
#include "core/services/snackbar_service.h"
#include "data/services/memory_video_auto_downloader.h"
#include "data/services/memory_video_downloader.h"
#include "domain/media_download/media_download_service.h"
#include "domain/services/push_notification_service.h"
#include "domain/timeline/timeline_usecases.h"
#include "l10n/localizations_registry.h"

using L = ServiceLocator;

void registerMemoryVideoServices(ServiceLocator& locator) {
    locator.registerLazySingleton<MemoryVideoDownloader>(
        [](L& s) { return std::make_shared<MemoryVideoDownloader>(s.get<IHttpClient>()); });
    locator.registerLazySingleton<IMemoryVideoAutoDownloader>([](L& s) {
        MemoryVideoAutoDownloader::Dependencies deps;
        deps.status = s.get<GetMemoryVideoStatusUsecase>();
        deps.downloader = s.get<MemoryVideoDownloader>();
        deps.downloads = s.get<IMediaDownloadService>();
        deps.snackbar = s.get<ISnackbarService>();
        deps.logger = s.get<IAppLogger>();
        // Evaluated at each call, so the presence of a navigator is judged when a notice is
        // needed, not when the saver is built. The lambda holds the screens object itself and
        // needs no locator later.
        deps.texts = [screens = s.get<IPushScreens>()]() -> std::shared_ptr<AppLocalizations> {
            return screens->hasNavigator() ? currentLocalizationsOrEnglish() : nullptr;
        };
        return std::make_shared<MemoryVideoAutoDownloader>(std::move(deps));
    });
}
