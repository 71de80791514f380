#pragma once

class ServiceLocator;

// The device gallery's services, repositories, use cases and state holders.
void registerLocalGalleryServices(ServiceLocator& locator);
void registerLocalGalleryRepositories(ServiceLocator& locator);
void registerLocalGalleryUsecases(ServiceLocator& locator);
void registerLocalGalleryBlocs(ServiceLocator& locator);
