/*
 * Runs the registration calls for services, the first step of filling the locator. The database,
 * repository, use case, state holder and server interface steps come later, so none of their rows
 * has been added yet while these calls run.
 */
#include "presentation/service_locator/injection.h"

#include "data/cache/cache_registrations.h"
#include "core/services/core_registrations.h"
#include "data/local_gallery/local_gallery_registrations.h"
#include "data/services/memory_video_registrations.h"
#include "data/services/push_registrations.h"
#include "data/services/tracker_registrations.h"
#include "data/services/update_registrations.h"
#include "data/sync/sync_engine_registrations.h"
#include "data/sync/sync_registrations.h"
#include "data/media_download/media_download_registrations.h"
#include "core/map/map_registrations.h"
#include "presentation/navigation/navigation_registrations.h"
#include "data/exports/exports_registrations.h"

void ServiceModule::setup(ServiceLocator& locator, const PlatformRegistry& platform) {
    // Only this call is given the platform registry; the later modules receive just the locator.
    registerCoreServices(locator, platform);
    registerNavigationServices(locator);
    registerLocalGalleryServices(locator);
    registerCacheServices(locator);
    registerTrackerServices(locator);
    registerSyncServices(locator);
    registerSyncEngine(locator);
    registerMediaDownloadServices(locator);
    registerMemoryVideoServices(locator);
    registerPushServices(locator);
    registerExportsServices(locator);
    registerUpdateServices(locator);
    registerMapServices(locator);
}
