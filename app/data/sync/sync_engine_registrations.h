#pragma once

class ServiceLocator;

// The sync server interface, the upload engine, the sync repository and its use cases.
void registerSyncApis(ServiceLocator& locator);
void registerSyncEngine(ServiceLocator& locator);
void registerSyncRepositories(ServiceLocator& locator);
void registerSyncUsecases(ServiceLocator& locator);
