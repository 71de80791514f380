/*
 * Registers a factory that looks up the theme picker's dependencies anew each time it builds a
 * holder.
 */
#include "presentation/theme_settings/theme_settings_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/theme_settings/theme_settings_bloc.h"

void registerThemeSettingsBlocs(ServiceLocator& locator) {
    locator.registerFactory<ThemeSettingsBloc>([](ServiceLocator&) {
        return std::make_shared<ThemeSettingsBloc>(ThemeSettingsBloc::Dependencies::fromLocator());
    });
}
