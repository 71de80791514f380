/*
 * Registers the onboarding bloc's factory and ties the onboarding route to its QML page.
 */
#include "presentation/appearance_onboarding/appearance_onboarding_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/appearance_onboarding/appearance_onboarding_bloc.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"

void registerAppearanceOnboardingBlocs(ServiceLocator& locator) {
    locator.registerFactory<AppearanceOnboardingBloc>([](ServiceLocator&) {
        return std::make_shared<AppearanceOnboardingBloc>(
            AppearanceOnboardingBloc::Dependencies::fromLocator());
    });
    // MainAppBloc::start() picks this same route constant while the onboarding isn't complete, so
    // it must have a page registered.
    registerRoute(locator,
                  {AppNavigationImpl::kAppearanceOnboarding, appPage("appearance_onboarding/AppearanceOnboardingPage.qml")});
}
