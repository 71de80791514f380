#pragma once

class ServiceLocator;

// A new LanguageSettingsBloc for each page that asks.
void registerLanguageSettingsBlocs(ServiceLocator& locator);
