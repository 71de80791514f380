/*
 * Registers a factory for PushSettingsBloc; its use cases are looked up in the locator when the
 * factory runs.
 */
#include "presentation/push_settings/push_settings_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/push_settings/push_settings_bloc.h"

void registerPushSettingsBlocs(ServiceLocator& locator) {
    locator.registerFactory<PushSettingsBloc>(
        [](ServiceLocator&) { return std::make_shared<PushSettingsBloc>(PushSettingsBloc::Deps::fromLocator()); });
}
