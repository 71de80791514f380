#include "presentation/startup/startup_registrations.h"

#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"

void registerStartupPages(ServiceLocator& locator) {
    registerRoute(locator, {AppNavigationImpl::kStartup, appPage("startup/StartupPage.qml")});
}
