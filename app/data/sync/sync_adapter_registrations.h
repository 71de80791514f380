#pragma once

class ServiceLocator;

// The stores as the gallery features read them, and the sync server interface.
void registerSyncAdapters(ServiceLocator& locator);
void registerSyncApis(ServiceLocator& locator);
