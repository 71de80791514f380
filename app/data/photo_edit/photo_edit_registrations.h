#pragma once

class ServiceLocator;

// The repository of photo edit uploads (once per process) and its use case (anew per request).
void registerPhotoEditRepositories(ServiceLocator& locator);
void registerPhotoEditUsecases(ServiceLocator& locator);
