/*
 * Registers the start page's route and a factory for its state holder, whose dependencies are
 * looked up when the factory runs, not when it is registered.
 */
#include "presentation/startup/startup_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/startup/startup_bloc.h"

void registerStartupPages(ServiceLocator& locator) {
    registerRoute(locator, {AppNavigationImpl::kStartup, appPage("startup/StartupPage.qml")});
}

void registerStartupBlocs(ServiceLocator& locator) {
    locator.registerFactory<StartupBloc>(
        [](ServiceLocator&) { return std::make_shared<StartupBloc>(startupDependenciesFromLocator()); });
}
