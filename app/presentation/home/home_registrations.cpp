/*
 * Registers factories for the two home state holders and ties the home route to its QML page.
 */
#include "presentation/home/home_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/home/home_bloc.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"

using L = ServiceLocator;

void registerHomeBlocs(ServiceLocator& locator) {
    // One per home build; the menu holder follows the process-wide workspace holder.
    locator.registerFactory<HomeBloc>([](L&) { return std::make_shared<HomeBloc>(); });
    // The workspace holder and the AI cache are looked up when this factory runs, not during
    // registration.
    locator.registerFactory<HomeMenuBloc>([](L&) { return std::make_shared<HomeMenuBloc>(); });
    registerRoute(locator, {AppNavigationImpl::kHome, appPage("home/HomePage.qml")});
}
