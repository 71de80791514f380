/*
 * Registers a factory for the edit-profile form and the route to its page.
 */
#include "presentation/edit_profile/edit_profile_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/edit_profile/edit_profile_bloc.h"
#include "presentation/navigation/navigation_registrations.h"

void registerEditProfileBlocs(ServiceLocator& locator) {
    locator.registerFactory<EditProfileBloc>([](ServiceLocator&) {
        // The dependencies come through sl(), not the lambda's parameter, so sl() must be able to
        // supply them when the factory runs.
        return std::make_shared<EditProfileBloc>(EditProfileBloc::Dependencies::fromLocator());
    });
    // The argument: {userName, email, avatarInitial} of the loaded profile.
    registerRoute(locator, {QStringLiteral("/edit-profile"), appPage("edit_profile/EditProfilePage.qml"),
                            AppRoute::Argument::Required});
}
