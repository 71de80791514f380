/*
 * Wires the music library into the service locator as a chain from HTTP client to api to
 * repository to use cases. Dependencies are looked up inside the lambdas, not while registering,
 * so the three functions can run in any order, provided that all have run before a use case is
 * first requested.
 */
#include "data/memory_audio/memory_audio_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/memory_audio/memory_audio_api.h"
#include "data/memory_audio/memory_audio_repository_impl.h"
#include "domain/memory_audio/memory_audio_usecases.h"

using L = ServiceLocator;

void registerMemoryAudioApis(ServiceLocator& locator) {
    locator.registerLazySingleton<MemoryAudioApi>(
        [](L& s) { return std::make_shared<MemoryAudioApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerMemoryAudioRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IMemoryAudioRepository>(
        [](L& s) { return std::make_shared<MemoryAudioRepositoryImpl>(s.get<MemoryAudioApi>()); });
}

namespace {
// U must be constructible from a shared pointer to IMemoryAudioRepository alone.
template <typename U> void registerUsecase(ServiceLocator& locator) {
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<IMemoryAudioRepository>()); });
}
} // namespace

void registerMemoryAudioUsecases(ServiceLocator& locator) {
    registerUsecase<GetSelectableTracksUsecase>(locator);
    registerUsecase<UploadMemoryTrackUsecase>(locator);
    registerUsecase<DeleteMemoryTrackUsecase>(locator);
}
