#include "presentation/service_locator/injection.h"

#include "data/albums/albums_registrations.h"
#include "data/families/families_registrations.h"
#include "data/local_gallery/local_gallery_registrations.h"
#include "presentation/app/app_registrations.h"
#include "presentation/app_update/app_update_registrations.h"
#include "presentation/appearance_onboarding/appearance_onboarding_registrations.h"
#include "presentation/global_gallery/gallery_ui_registrations.h"
#include "presentation/home/home_registrations.h"
#include "presentation/language_settings/language_settings_registrations.h"
#include "presentation/local_gallery/local_gallery_bloc_registrations.h"
#include "presentation/theme_settings/theme_settings_registrations.h"

void BlocModule::setup(ServiceLocator& locator) {
    registerAppBlocs(locator);
    registerFamiliesBlocs(locator);
    registerLocalGalleryBlocs(locator);
    registerDeviceGalleryBlocs(locator);
    registerHomeBlocs(locator);
    registerAlbumsBlocs(locator);
    registerGalleryBlocs(locator);
    registerLanguageSettingsBlocs(locator);
    registerThemeSettingsBlocs(locator);
    registerAppearanceOnboardingBlocs(locator);
    registerAppUpdate(locator);
}
