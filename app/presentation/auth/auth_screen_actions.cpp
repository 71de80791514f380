#include "presentation/auth/auth_screen_actions.h"

#include "core/di/service_locator.h"
#include "core/services/app_info_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/navigation/navigation_service.h"

QString AuthScreenActions::appVersion() const {
    if (!sl().isRegistered<IAppInfoService>())
        return {};
    return currentLocalizationsOrEnglish()->appVersion(sl().get<IAppInfoService>()->getVersion());
}

void AuthScreenActions::openSignup() {
    if (sl().isRegistered<INavigationService>())
        sl().get<INavigationService>()->navigateToSignupView();
}

void AuthScreenActions::openSignin() {
    if (sl().isRegistered<INavigationService>())
        sl().get<INavigationService>()->navigateToSigninView();
}
