#pragma once

class ServiceLocator;

// The file cache and the image views' collaborators: service rows, repository, use cases.
void registerCacheServices(ServiceLocator& locator);
void registerCacheRepositories(ServiceLocator& locator);
void registerCacheUsecases(ServiceLocator& locator);
