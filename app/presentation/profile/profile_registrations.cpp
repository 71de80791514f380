#include "presentation/profile/profile_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/profile/profile_bloc.h"

void registerProfileBlocs(ServiceLocator& locator) {
    locator.registerFactory<ProfileBloc>(
        [](ServiceLocator&) { return std::make_shared<ProfileBloc>(ProfileBloc::Dependencies::fromLocator()); });
    // The partners screen has not landed yet: its route shows the placeholder with Back.
    registerRoute(locator, {QStringLiteral("/partners"), AppNavigationImpl::placeholderPage()});
}
