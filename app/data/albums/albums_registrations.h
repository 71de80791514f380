#pragma once

class ServiceLocator;

// The service-locator rows of the albums, one function per module.
void registerAlbumsApis(ServiceLocator& locator);
void registerAlbumsRepositories(ServiceLocator& locator);
void registerAlbumsUsecases(ServiceLocator& locator);
