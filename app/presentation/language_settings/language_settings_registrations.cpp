/*
 * Registers a factory that looks up the picker's dependencies at each creation and sets no QObject
 * parent, leaving ownership to the shared pointer.
 */
#include "presentation/language_settings/language_settings_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/language_settings/language_settings_bloc.h"

void registerLanguageSettingsBlocs(ServiceLocator& locator) {
    locator.registerFactory<LanguageSettingsBloc>([](ServiceLocator&) {
        return std::make_shared<LanguageSettingsBloc>(LanguageSettingsBloc::Dependencies::fromLocator());
    });
}
