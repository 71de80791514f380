/*
 * Tells the service locator how to build the sync API, the engine, the repository and the use
 * cases. The lambdas fetch their dependencies when they run, not when they are registered, so the
 * order of these functions does not matter as long as everything needed is registered before the
 * first object is resolved. The API, engine and repository are lazy singletons and so shared,
 * whereas use cases are registered as factories.
 */
#include "data/sync/sync_engine_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "data/sync/engine/sync_engine_impl.h"
#include "data/sync/repositories/sync_repository_impl.h"
#include "domain/sync/sync_usecases.h"

using L = ServiceLocator;

void registerSyncApis(ServiceLocator& locator) {
    locator.registerLazySingleton<SyncApi>(
        [](L& s) { return std::make_shared<SyncApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerSyncEngine(ServiceLocator& locator) {
    locator.registerLazySingleton<ISyncEngine>([](L& s) {
        // Filled by field name, so a new dependency of the engine has to be assigned here too;
        // nothing in this lambda would report one left out.
        SyncEngineImpl::Dependencies deps;
        deps.api = s.get<SyncApi>();
        deps.http = s.get<IHttpClient>();
        deps.queue = s.get<UploadQueueDao>();
        deps.meta = s.get<SyncMetaDao>();
        deps.hashes = s.get<IFileHashService>();
        deps.gallery = s.get<IDeviceGalleryService>();
        deps.connectivity = s.get<IConnectivityService>();
        deps.logger = s.get<IAppLogger>();
        deps.config = s.get<ISyncConfigService>();
        deps.tokens = s.get<ILocalStorageService>();
        deps.wakeLock = s.get<IWakeLock>();
        return std::make_shared<SyncEngineImpl>(std::move(deps));
    });
}

void registerSyncRepositories(ServiceLocator& locator) {
    // Shares the API and both daos with the engine, so both work on the same queue. The clock and
    // timers are left to the constructor's defaults.
    locator.registerLazySingleton<ISyncRepository>([](L& s) {
        return std::make_shared<SyncRepositoryImpl>(s.get<SyncApi>(), s.get<UploadQueueDao>(),
                                                    s.get<SyncMetaDao>(), s.get<IAppLogger>());
    });
}

namespace {
// U must be constructible from a shared pointer to Dep alone. Dep is the type looked up in the
// locator, so it has to be the interface under which the object was registered.
template <typename U, typename Dep> void repoUsecase(ServiceLocator& locator) {
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<Dep>()); });
}
} // namespace

void registerSyncUsecases(ServiceLocator& locator) {
    repoUsecase<EnqueueUploadsUsecase, ISyncRepository>(locator);
    repoUsecase<CheckUploadQuotaUsecase, ISyncRepository>(locator);
    repoUsecase<GetSyncSummaryUsecase, ISyncRepository>(locator);
    repoUsecase<GetUploadStatesUsecase, ISyncRepository>(locator);
    // From here on the use cases depend on the engine and not on the repository, despite the
    // helper's name.
    repoUsecase<StartSyncUsecase, ISyncEngine>(locator);
    repoUsecase<GetSyncErrorsUsecase, ISyncEngine>(locator);
    repoUsecase<GetSyncProgressUsecase, ISyncEngine>(locator);
    repoUsecase<ReconcileAlbumUploadsUsecase, ISyncEngine>(locator);
    repoUsecase<ReconcileSyncedMediaUsecase, ISyncEngine>(locator);
}
