#pragma once

class ServiceLocator;

// The stores as the gallery features read them.
void registerSyncAdapters(ServiceLocator& locator);
