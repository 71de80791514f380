/*
 * Serves the pages by looking up the needed service in the locator at each call, keeping no state
 * of its own; the version number is placed into a localized text.
 */
#include "presentation/auth/auth_screen_actions.h"

#include "core/di/service_locator.h"
#include "core/services/app_info_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/navigation/navigation_service.h"

QString AuthScreenActions::appVersion() const {
    return currentLocalizationsOrEnglish()->appVersion(sl().get<IAppInfoService>()->getVersion());
}

void AuthScreenActions::openSignup() {
    sl().get<INavigationService>()->navigateToSignupView();
}

void AuthScreenActions::openSignin() {
    sl().get<INavigationService>()->navigateToSigninView();
}
