#pragma once

class ServiceLocator;

// The music library's server interface and repository (made once) and its use cases (made anew).
void registerMemoryAudioApis(ServiceLocator& locator);
void registerMemoryAudioRepositories(ServiceLocator& locator);
void registerMemoryAudioUsecases(ServiceLocator& locator);
