#pragma once

class ServiceLocator;

// The media client, its repository and the use cases of the media operations.
void registerMediaApis(ServiceLocator& locator);
void registerMediaRepositories(ServiceLocator& locator);
void registerMediaUsecases(ServiceLocator& locator);
