#pragma once

class ServiceLocator;

// The device gallery's services, repositories and use cases.
void registerLocalGalleryServices(ServiceLocator& locator);
void registerLocalGalleryRepositories(ServiceLocator& locator);
void registerLocalGalleryUsecases(ServiceLocator& locator);
