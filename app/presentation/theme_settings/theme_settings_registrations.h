#pragma once

class ServiceLocator;

// A new ThemeSettingsBloc for each page that asks.
void registerThemeSettingsBlocs(ServiceLocator& locator);
