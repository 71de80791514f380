#include "presentation/auth/auth_pages.h"

#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"

void registerAuthPages(ServiceLocator& locator) {
    registerRoute(locator, {AppNavigationImpl::kSignin, appPage("auth/SigninPage.qml")});
    registerRoute(locator, {AppNavigationImpl::kSignup, appPage("auth/SignupPage.qml")});
    registerRoute(locator, {AppNavigationImpl::kSocialPassword, appPage("social/SocialPasswordPage.qml"),
                            AppRoute::Argument::Required, "SocialPasswordArgs"});
}
