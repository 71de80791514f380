#pragma once

class ServiceLocator;

// The sync database and its stores.
void registerSyncDatabase(ServiceLocator& locator);
// The sync settings and the file fingerprint service.
void registerSyncServices(ServiceLocator& locator);
