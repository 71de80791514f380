/*
 * Wires the timeline feature into the service locator: the api over the HTTP client, the
 * repository over the api, and the use cases over the repository. The lambdas fetch what they
 * depend on from the locator they are handed, so these three layers are tied together by type
 * only.
 */
#include "data/timeline/timeline_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/services/account_memory_resets.h"
#include "data/timeline/timeline_api.h"
#include "data/timeline/timeline_repository_impl.h"
#include "domain/timeline/memory_feed_refresh_bus.h"
#include "domain/timeline/memory_generation_tracker.h"
#include "domain/timeline/timeline_usecases.h"

using L = ServiceLocator;

void registerTimelineApis(ServiceLocator& locator) {
    locator.registerLazySingleton<TimelineApi>(
        [](L& s) { return std::make_shared<TimelineApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerTimelineRepositories(ServiceLocator& locator) {
    // Registered under the interface, which is the type the use cases ask for; asking for
    // TimelineRepositoryImpl would not find this entry.
    locator.registerLazySingleton<ITimelineRepository>(
        [](L& s) { return std::make_shared<TimelineRepositoryImpl>(s.get<TimelineApi>()); });
    locator.registerLazySingleton<MemoryFeedRefreshBus>([](L&) { return std::make_shared<MemoryFeedRefreshBus>(); });
    locator.registerLazySingleton<MemoryGenerationTracker>(
        [](L&) { return std::make_shared<MemoryGenerationTracker>(); });
    // Another account's spaces are new to the tracker.
    auto* holders = &locator;
    // AccountMemoryResets is fetched right here, so it must be registered before this function
    // runs. The tracker is looked up only when the reset fires. The callback keeps a bare pointer
    // to the locator, which therefore has to outlive it.
    locator.get<AccountMemoryResets>()->add([holders] { holders->get<MemoryGenerationTracker>()->clear(); });
}

namespace {
// U must be constructible from a shared ITimelineRepository alone; a use case with further
// dependencies needs its own registration.
template <typename U> void registerUsecase(ServiceLocator& locator) {
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<ITimelineRepository>()); });
}
} // namespace

void registerTimelineUsecases(ServiceLocator& locator) {
    registerUsecase<GetMemoriesUsecase>(locator);
    registerUsecase<GetMemoryDetailUsecase>(locator);
    registerUsecase<CreateMemoryUsecase>(locator);
    registerUsecase<UpdateMemoryUsecase>(locator);
    registerUsecase<DeleteMemoryUsecase>(locator);
    registerUsecase<RequestMemoryVideoUsecase>(locator);
    registerUsecase<GetMemoryVideoStatusUsecase>(locator);
    registerUsecase<GetTimelineBucketsUsecase>(locator);
}
