/*
 * Registers a factory that builds the settings state holder without a parent, its dependencies
 * looked up through sl() at build time.
 */
#include "presentation/settings/settings_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/settings/settings_bloc.h"

void registerSettingsBlocs(ServiceLocator& locator) {
    locator.registerFactory<SettingsBloc>(
        [](ServiceLocator&) { return std::make_shared<SettingsBloc>(SettingsBloc::Deps::fromLocator()); });
}
