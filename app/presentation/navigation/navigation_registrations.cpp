#include "presentation/navigation/navigation_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_service.h"

using L = ServiceLocator;

void registerNavigationServices(ServiceLocator& locator) {
    locator.registerLazySingleton<IAppNavigation>([](L&) { return std::make_shared<AppNavigationImpl>(); });
    locator.registerLazySingleton<NavigationServiceImpl>(
        [](L& s) { return std::make_shared<NavigationServiceImpl>(s.get<IAppNavigation>()); });
    locator.registerLazySingleton<INavigationService>([](L& s) { return s.get<NavigationServiceImpl>(); });
}

void registerRoute(ServiceLocator& locator, const AppRoute& route) { locator.get<IAppNavigation>()->addRoute(route); }
