#pragma once

#include "presentation/navigation/app_route.h"

class ServiceLocator;

// The route table and the navigation service (services module).
void registerNavigationServices(ServiceLocator& locator);

// Puts a feature's page on its route, from the feature's own registration (screen state holders
// module, after the services): registerRoute(locator, {AppNavigationImpl::kSignin, appPage("auth/SigninPage.qml")});
void registerRoute(ServiceLocator& locator, const AppRoute& route);
