#pragma once

class ServiceLocator;

// The devices client and its repository.
void registerDevicesApis(ServiceLocator& locator);
void registerDevicesRepositories(ServiceLocator& locator);
