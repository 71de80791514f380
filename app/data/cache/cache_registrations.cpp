/*
 * Sets up how the service locator builds the file cache, the image views' shared helpers, the
 * cache repository and its use cases. The lambdas look up their collaborators through the locator
 * they are handed, so the dependencies form a chain: use cases ask for the repository, the
 * repository for ICacheManagerService, and that for CacheManagerServiceImpl. ILocalStorageService
 * and IMediaProcessingService are looked up here too, but other code has to register them.
 */
#include "data/cache/cache_registrations.h"

#include "core/cache/cache_manager_service.h"
#include "core/di/service_locator.h"
#include "core/widgets/decoded_image_cache.h"
#include "core/widgets/media_tracking_facade.h"
#include "data/cache/cache_repository_impl.h"
#include "domain/cache/cache_usecases.h"

using L = ServiceLocator;

void registerCacheServices(ServiceLocator& locator) {
    // The concrete class has a row of its own so that the two interface rows below can resolve to
    // the same object.
    locator.registerLazySingleton<CacheManagerServiceImpl>(
        [](L& s) { return std::make_shared<CacheManagerServiceImpl>(s.get<ILocalStorageService>()); });
    // Forwards to the concrete row instead of building a second service; otherwise sign-out would
    // empty a different object from the one the repository reads.
    locator.registerLazySingleton<ICacheManagerService>(
        [](L& s) { return s.get<CacheManagerServiceImpl>(); });
    // Sign-out empties the cache through the local data reset.
    locator.registerLazySingleton<IUserDataStore>([](L& s) { return s.get<CacheManagerServiceImpl>(); },
                                                  QStringLiteral("fileCache"));
    // Image views share the processing tracker through this.
    locator.registerLazySingleton<MediaTrackingFacade>(
        [](L& s) { return std::make_shared<MediaTrackingFacade>(s.get<IMediaProcessingService>()); });
    // Picture views share their decoded pictures, within a byte bound, through this.
    locator.registerLazySingleton<DecodedImageCache>([](L&) { return std::make_shared<DecodedImageCache>(); });
}

void registerCacheRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<ICacheRepository>(
        [](L& s) { return std::make_shared<CacheRepositoryImpl>(s.get<ICacheManagerService>()); });
}

void registerCacheUsecases(ServiceLocator& locator) {
    locator.registerFactory<GetFileCacheUsecase>(
        [](L& s) { return std::make_shared<GetFileCacheUsecase>(s.get<ICacheRepository>()); });
    locator.registerFactory<EvictFileCacheUsecase>(
        [](L& s) { return std::make_shared<EvictFileCacheUsecase>(s.get<ICacheRepository>()); });
    locator.registerFactory<GetCacheSizeUsecase>(
        [](L& s) { return std::make_shared<GetCacheSizeUsecase>(s.get<ICacheRepository>()); });
    locator.registerFactory<ClearCacheUsecase>(
        [](L& s) { return std::make_shared<ClearCacheUsecase>(s.get<ICacheRepository>()); });
}
