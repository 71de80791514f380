#pragma once

class ServiceLocator;

// The push settings' state holder, built as its page builds it.
void registerPushSettingsBlocs(ServiceLocator& locator);
