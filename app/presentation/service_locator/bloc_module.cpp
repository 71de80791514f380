/*
 * Fills the service locator with the presentation side of the app by calling the features'
 * register functions one after another. Some features have one call, others separate calls for
 * state holders and for pages. The calls share nothing here but the locator, and what each one
 * registers is decided in its own feature.
 */
#include "presentation/service_locator/injection.h"

#include "presentation/albums/albums_ui_registrations.h"
#include "presentation/app/app_registrations.h"
#include "presentation/app_update/app_update_registrations.h"
#include "presentation/appearance_onboarding/appearance_onboarding_registrations.h"
#include "presentation/auth/auth_pages.h"
#include "presentation/families_entry/families_entry_registrations.h"
#include "presentation/change_password/change_password_registrations.h"
#include "presentation/edit_profile/edit_profile_registrations.h"
#include "presentation/edit_versions/edit_versions_registrations.h"
#include "presentation/family_switcher/family_switcher_registrations.h"
#include "presentation/global_gallery/gallery_ui_registrations.h"
#include "presentation/home/home_registrations.h"
#include "presentation/language_settings/language_settings_registrations.h"
#include "presentation/local_gallery/local_gallery_bloc_registrations.h"
#include "presentation/photo_editor/photo_editor_registrations.h"
#include "presentation/profile/profile_registrations.h"
#include "presentation/push_settings/push_settings_registrations.h"
#include "presentation/settings/settings_registrations.h"
#include "presentation/startup/startup_registrations.h"
#include "presentation/theme_settings/theme_settings_registrations.h"
#include "presentation/workspace/workspace_registrations.h"
#include "presentation/family_evacuation/family_evacuation_registrations.h"
#include "presentation/archive_export/archive_export_registrations.h"
#include "presentation/memories/memories_registrations.h"
#include "presentation/people/people_registrations.h"
#include "presentation/search/search_ui_registrations.h"
#include "presentation/partners/partners_registrations.h"
#include "presentation/music_picker/music_picker_registrations.h"
#include "presentation/shares/shares_registrations.h"
#include "presentation/geo_map/geo_map_registrations.h"
#include "presentation/memory_editor/memory_editor_registrations.h"
#include "presentation/public_share/public_share_registrations.h"

// Each feature registers its state holders and puts its pages on their routes here.
void BlocModule::setup(ServiceLocator& locator) {
    registerAppBlocs(locator);
    // Startup and auth register their pages before their state holders, while albums, memories and
    // search do it the other way round.
    registerStartupPages(locator);
    registerStartupBlocs(locator);
    registerAuthPages(locator);
    registerAuthBlocs(locator);
    registerWorkspaceBlocs(locator);
    registerFamilySwitcherBlocs(locator);
    registerFamiliesEntryBlocs(locator);
    registerFamiliesPages(locator);
    registerDeviceGalleryBlocs(locator);
    registerHomeBlocs(locator);
    registerAlbumsBlocs(locator);
    registerAlbumsPages(locator);
    // The gallery's two calls stand apart: its state holders are registered here, its pages
    // further down, after the family evacuation pages.
    registerGalleryBlocs(locator);
    registerLanguageSettingsBlocs(locator);
    registerThemeSettingsBlocs(locator);
    registerAppearanceOnboardingBlocs(locator);
    registerPhotoEditor(locator);
    registerAppUpdate(locator);
    registerProfileBlocs(locator);
    registerEditProfileBlocs(locator);
    registerChangePasswordBlocs(locator);
    registerSettingsBlocs(locator);
    registerPushSettingsBlocs(locator);
    registerEditVersionsBlocs(locator);
    registerFamilyEvacuationPages(locator);
    registerGalleryPages(locator);
    registerArchiveExportBlocs(locator);
    registerMemoriesBlocs(locator);
    registerMemoriesPages(locator);
    registerPeopleBlocs(locator);
    registerPeoplePages(locator);
    // This only stores the way to make a search bloc. The factory needs a family id, so it runs
    // when a search screen's provider asks for a bloc, and the use cases it looks up are needed
    // only then.
    registerSearchBlocs(locator);
    // This puts the search page on its route. The page call makes no bloc, so a missing state
    // holder registration would show up only when a screen asks for one.
    registerSearchPages(locator);
    registerPartnersBlocs(locator);
    registerMusicPickerBlocs(locator);
    registerMusicPickerPages(locator);
    registerSharesBlocs(locator);
    registerGeoMapBlocs(locator);
    registerMemoryEditorBlocs(locator);
    registerMemoryEditorPages(locator);
    // Setup returns nothing, so a caller learns of a failed registration only if the call itself
    // reports it, for instance by throwing.
    registerPublicShareBlocs(locator);
}
