/*
 * Fills the locator's repositories step by passing one locator through a fixed run of registration
 * calls, one call per subsystem. Nothing is returned or checked between them, so this code ties
 * the calls together only through the locator. Some subsystems, among them the cache, the local
 * gallery, the tracker and exports, also have a call in ServiceModule::setup, so a change to one
 * of them may touch both lists.
 */
#include "presentation/service_locator/injection.h"

#include "data/cache/cache_registrations.h"
#include "data/albums/albums_registrations.h"
#include "data/auth/auth_registrations.h"
#include "data/families/families_registrations.h"
#include "data/global_gallery/gallery_registrations.h"
#include "data/local_gallery/local_gallery_registrations.h"
#include "data/media/media_registrations.h"
#include "data/services/tracker_registrations.h"
#include "data/sync/sync_engine_registrations.h"
#include "data/photo_edit/photo_edit_registrations.h"
#include "data/notifications/notifications_registrations.h"
#include "data/settings/settings_registrations.h"
#include "data/devices/devices_registrations.h"
#include "data/cleanup/cleanup_registrations.h"
#include "data/exports/exports_registrations.h"
#include "data/timeline/timeline_registrations.h"
#include "data/people/people_registrations.h"
#include "data/search/search_registrations.h"
#include "data/partners/partners_registrations.h"
#include "data/memory_audio/memory_audio_registrations.h"
#include "data/shares/shares_registrations.h"
#include "data/geo/geo_registrations.h"
#include "data/public_share/public_share_registrations.h"

// Rows added here count under the name initializeDependencies gave to beginModule just before this
// call. A registration moved to another module's setup therefore changes the module its rows are
// remembered by, and when it runs relative to the others.
void RepositoriesModule::setup(ServiceLocator& locator) {
    registerFamiliesRepositories(locator);
    registerLocalGalleryRepositories(locator);
    registerCacheRepositories(locator);
    registerGalleryRepositories(locator);
    registerTrackerRepositories(locator);
    registerAuthRepositories(locator);
    registerAlbumsRepositories(locator);
    registerMediaRepositories(locator);
    registerSyncRepositories(locator);
    registerPhotoEditRepositories(locator);
    registerNotificationsRepositories(locator);
    registerSettingsRepositories(locator);
    registerDevicesRepositories(locator);
    registerCleanupRepositories(locator);
    registerExportsRepositories(locator);
    registerTimelineRepositories(locator);
    registerPeopleRepositories(locator);
    registerSearchRepositories(locator);
    registerPartnersRepositories(locator);
    registerMemoryAudioRepositories(locator);
    registerSharesRepositories(locator);
    registerGeoRepositories(locator);
    registerPublicShareRepositories(locator);
}
