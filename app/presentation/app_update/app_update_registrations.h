#pragma once

class ServiceLocator;

// A new AppUpdateCubit for each view that asks.
void registerAppUpdate(ServiceLocator& locator);
