/*
 * Registers a factory for ProfileBloc; its dependencies are gathered when the factory runs, not at
 * registration.
 */
#include "presentation/profile/profile_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/profile/profile_bloc.h"

void registerProfileBlocs(ServiceLocator& locator) {
    locator.registerFactory<ProfileBloc>(
        [](ServiceLocator&) { return std::make_shared<ProfileBloc>(ProfileBloc::Dependencies::fromLocator()); });
}
