#pragma once

class ServiceLocator;

// The per-file media client, its repository and use cases.
void registerMediaApis(ServiceLocator& locator);
void registerMediaRepositories(ServiceLocator& locator);
void registerMediaUsecases(ServiceLocator& locator);
