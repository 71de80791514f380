/*
 * Registers how the gallery's server interface, repository, category scope memory and use cases
 * are built. Each factory lambda resolves its dependencies from the locator it is handed, so the
 * lookups happen when the object is built and not during registration. The HTTP client, the
 * category cache store and the appearance service are not registered here and must be available by
 * then. Use cases share one repository, while each use case itself comes from a factory.
 */
#include "data/global_gallery/gallery_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/services/appearance_config_service.h"
#include "data/global_gallery/gallery_api.h"
#include "data/global_gallery/global_gallery_repository_impl.h"
#include "domain/global_gallery/global_gallery_usecases.h"

using L = ServiceLocator;

void registerGalleryApis(ServiceLocator& locator) {
    locator.registerLazySingleton<GalleryApi>(
        [](L& s) { return std::make_shared<GalleryApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerGalleryRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IGlobalGalleryRepository>([](L& s) {
        return std::make_shared<GlobalGalleryRepositoryImpl>(s.get<GalleryApi>(), s.get<IGalleryCategoryCacheStore>());
    });
    locator.registerLazySingleton<GalleryCategoryScopeMemory>(
        [](L&) { return std::make_shared<GalleryCategoryScopeMemory>(); });
    // The local data reset forgets it on sign-out.
    locator.registerLazySingleton<IUserDataStore>([](L& s) { return s.get<GalleryCategoryScopeMemory>(); },
                                                  QStringLiteral("galleryCategoryScope"));
}

namespace {
// Fits use cases whose constructor takes the repository and nothing else; others need their own
// factory, as LoadGalleryCategoriesUsecase does below.
template <typename U> void registerUsecase(ServiceLocator& locator) {
    locator.registerFactory<U>([](L& s) { return std::make_shared<U>(s.get<IGlobalGalleryRepository>()); });
}
} // namespace

void registerGalleryUsecases(ServiceLocator& locator) {
    registerUsecase<FetchGlobalGalleryUsecase>(locator);
    registerUsecase<FetchGalleryTimelineUsecase>(locator);
    registerUsecase<GalleryGetStatisticsUsecase>(locator);
    registerUsecase<RefreshUsedCategoriesUsecase>(locator);
    registerUsecase<GetCachedCategoriesUsecase>(locator);
    registerUsecase<SetFavoriteUsecase>(locator);
    registerUsecase<SetHiddenUsecase>(locator);
    registerUsecase<GetVideoInfoUsecase>(locator);
    registerUsecase<RequestVideoQualityUsecase>(locator);
    locator.registerFactory<LoadGalleryCategoriesUsecase>([](L& s) {
        // The callback holds the service and asks it on each call, so a language changed after
        // construction is still picked up.
        auto appearance = s.get<IAppearanceConfigService>();
        return std::make_shared<LoadGalleryCategoriesUsecase>(s.get<IGlobalGalleryRepository>(),
                                                              s.get<GalleryCategoryScopeMemory>(),
                                                              [appearance]() { return appearance->languageCode(); });
    });
}
