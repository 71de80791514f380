/*
 * Registration entry points for the settings repository and its use case.
 */
#pragma once

class ServiceLocator;

void registerSettingsRepositories(ServiceLocator& locator);
void registerSettingsUsecases(ServiceLocator& locator);
