#pragma once

class ServiceLocator;

// The gallery's server interface, repository and use cases.
void registerGalleryApis(ServiceLocator& locator);
void registerGalleryRepositories(ServiceLocator& locator);
void registerGalleryUsecases(ServiceLocator& locator);
