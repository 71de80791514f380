/*
 * Tells the service locator how to build the device gallery and sync state holders. Each holder
 * gets a struct of dependencies, mostly lambdas that capture shared pointers to use cases, so a
 * use case lives as long as the callback that calls it. The upload and sync members are filled in
 * only when their use cases are registered. Both holders start a sync through the same coroutine
 * helper.
 */
#include "presentation/local_gallery/local_gallery_bloc_registrations.h"

#include "core/di/service_locator.h"
#include "data/sync/auto_sync/auto_sync_coordinator.h"
#include "domain/local_gallery/local_gallery_usecases.h"
#include "presentation/local_gallery/local_gallery_bloc.h"
#include "presentation/sync/sync_bloc.h"

#include "domain/sync/sync_usecases.h"

using L = ServiceLocator;

namespace {
// The use case (and through it the engine) is held by this frame until the pass ends, so a pass
// outlives the holder that asked for it.
QCoro::Task<Result<void>> startKeepingAlive(std::shared_ptr<StartSyncUsecase> start, bool manual) {
    auto task = start->call(manual);
    co_return co_await std::move(task);
}

LocalGalleryBlocDeps galleryDeps(ServiceLocator& s) {
    LocalGalleryBlocDeps deps;
    auto permission = s.get<RequestLocalGalleryPermissionUsecase>();
    auto albums = s.get<GetDeviceAlbumsUsecase>();
    auto media = s.get<GetAlbumMediaUsecase>();
    auto settings = s.get<OpenGallerySettingsUsecase>();
    deps.requestPermission = [permission]() { return (*permission)(); };
    deps.deviceAlbums = [albums]() { return (*albums)(); };
    deps.albumMedia = [media](LocalAlbumEntity album) { return (*media)(std::move(album)); };
    deps.openSettings = [settings]() { return (*settings)(); };
    // This one registration stands for the whole upload set: the four other use cases are fetched
    // without a check, so they must be registered together with it. When it is absent, the upload
    // members of deps keep their default values.
    if (s.isRegistered<GetUploadStatesUsecase>()) {
        auto states = s.get<GetUploadStatesUsecase>();
        auto reconcile = s.get<ReconcileAlbumUploadsUsecase>();
        auto quota = s.get<CheckUploadQuotaUsecase>();
        auto enqueue = s.get<EnqueueUploadsUsecase>();
        auto start = s.get<StartSyncUsecase>();
        deps.uploadStates = [states](QStringList paths) { return states->call(std::move(paths)); };
        deps.watchUploadStates = [states](QStringList paths,
                                          std::function<void(const UploadStatesMap&)> onData) {
            return states->watch(std::move(paths), std::move(onData));
        };
        deps.reconcileAlbum = [reconcile](QStringList paths) { return reconcile->call(std::move(paths)); };
        deps.checkQuota = [quota](CheckUploadQuotaParams params) { return quota->call(std::move(params)); };
        deps.enqueue = [enqueue](QList<EnqueueRequestEntity> requests) {
            return enqueue->call(std::move(requests));
        };
        deps.startSync = [start](bool manual) { return startKeepingAlive(start, manual); };
    }
    return deps;
}

SyncBlocDeps syncDeps(ServiceLocator& s) {
    SyncBlocDeps deps;
    // Only StartSyncUsecase is tested, so GetSyncProgressUsecase has to be registered whenever it
    // is.
    if (s.isRegistered<StartSyncUsecase>()) {
        auto progress = s.get<GetSyncProgressUsecase>();
        auto start = s.get<StartSyncUsecase>();
        deps.engine = progress->stream();
        deps.start = [start](bool manual) { return startKeepingAlive(start, manual); };
    }
    return deps;
}
} // namespace

void registerDeviceGalleryBlocs(ServiceLocator& locator) {
    // A factory builds a new gallery holder for each request, while SyncBloc below is one shared
    // instance created on first use.
    locator.registerFactory<LocalGalleryBloc>(
        [](L& s) { return std::make_shared<LocalGalleryBloc>(galleryDeps(s)); });
    locator.registerLazySingleton<SyncBloc>([](L& s) { return std::make_shared<SyncBloc>(syncDeps(s)); });
    // Resolves to the same SyncBloc instance, so an automatic start and the screens work on one
    // sync state.
    locator.registerLazySingleton<ISyncAutoStart>([](L& s) { return s.get<SyncBloc>(); });
    registerAutoSync(locator);
}
