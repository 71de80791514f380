#pragma once

class ServiceLocator;

// The settings section's state holder, built as its page builds it.
void registerSettingsBlocs(ServiceLocator& locator);
