#pragma once

class ServiceLocator;

// The process's one update installer and a new AppUpdateCubit for each view that asks.
void registerAppUpdate(ServiceLocator& locator);
