/*
 * Fills one service locator by calling each data area's register function in turn, with the
 * network services first. It has no logic of its own: what gets registered, and under which type,
 * is decided inside those functions. An area is added by including its header and calling its
 * function in setup.
 */
#include "presentation/service_locator/injection.h"

#include "core/network/network_registrations.h"
#include "data/albums/albums_registrations.h"
#include "data/auth/auth_registrations.h"
#include "data/families/families_registrations.h"
#include "data/global_gallery/gallery_registrations.h"
#include "data/media/media_registrations.h"
#include "data/notifications/notifications_registrations.h"
#include "data/devices/devices_registrations.h"
#include "data/services/tracker_registrations.h"
#include "data/sync/sync_engine_registrations.h"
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

// The locator comes by reference, so each call adds to the same one. Nothing is checked between
// the calls, and an exception from one would leave the later areas unregistered.
void ApiModule::setup(ServiceLocator& locator) {
    registerNetworkServices(locator);
    registerFamiliesApis(locator);
    registerGalleryApis(locator);
    registerTrackerApis(locator);
    registerSyncApis(locator);
    registerAuthApis(locator);
    registerAlbumsApis(locator);
    registerMediaApis(locator);
    registerNotificationsApis(locator);
    registerDevicesApis(locator);
    registerCleanupApis(locator);
    registerExportsApis(locator);
    registerTimelineApis(locator);
    registerPeopleApis(locator);
    registerSearchApis(locator);
    registerPartnersApis(locator);
    registerMemoryAudioApis(locator);
    registerSharesApis(locator);
    registerGeoApis(locator);
    registerPublicShareApis(locator);
}
