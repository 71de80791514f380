/*
 * Wires the processing tracker in layers: two HTTP sources, a repository over each, a token use
 * case over one repository, and the service that uses them all. The lambdas pull what they need
 * from the locator when they run, so the four functions may be called in another order as long as
 * everything is registered before the first lookup. The HTTP client and the logger are looked up
 * here but registered elsewhere.
 */
#include "data/services/tracker_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/network/sse_client.h"
#include "data/realtime/realtime_api.h"
#include "data/realtime/realtime_repositories_impl.h"
#include "data/services/media_processing_service_impl.h"

using L = ServiceLocator;

void registerTrackerApis(ServiceLocator& locator) {
    locator.registerLazySingleton<RealtimeApi>(
        [](L& s) { return std::make_shared<RealtimeApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
    locator.registerLazySingleton<JobsApi>(
        [](L& s) { return std::make_shared<JobsApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerTrackerRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IRealtimeRepository>(
        [](L& s) { return std::make_shared<RealtimeRepositoryImpl>(s.get<RealtimeApi>()); });
    locator.registerLazySingleton<IJobsRepository>(
        [](L& s) { return std::make_shared<JobsRepositoryImpl>(s.get<JobsApi>()); });
}

void registerTrackerUsecases(ServiceLocator& locator) {
    // A factory, unlike its neighbours: the use case holds only the shared repository, so separate
    // instances behave alike.
    locator.registerFactory<GetRealtimeTokenUsecase>(
        [](L& s) { return std::make_shared<GetRealtimeTokenUsecase>(s.get<IRealtimeRepository>()); });
}

void registerTrackerServices(ServiceLocator& locator) {
    // The event-stream factory and the processing service both look this scheduler up, so they run
    // on the same timers.
    locator.registerLazySingleton<ITimerScheduler>([](L&) { return QtTimerScheduler::shared(); });
    locator.registerLazySingleton<ISseClientFactory>(
        [](L& s) { return std::make_shared<QtSseClientFactory>(s.get<ITimerScheduler>()); });
    locator.registerLazySingleton<IMediaProcessingService>([](L& s) {
        // Filled by position: the order must match the field order of Dependencies. The clock is
        // passed directly, so a registration in the locator cannot replace it.
        MediaProcessingServiceImpl::Dependencies deps{s.get<IJobsRepository>(), s.get<GetRealtimeTokenUsecase>(),
                                                      s.get<IAppLogger>(),      s.get<ISseClientFactory>(),
                                                      s.get<ITimerScheduler>(), SystemClock::shared()};
        return std::make_shared<MediaProcessingServiceImpl>(deps);
    });
}
