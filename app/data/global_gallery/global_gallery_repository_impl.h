/*
 * Declares the gallery repository that joins the server interface with the local category cache.
 * Both are shared pointers that the methods copy into their tasks, so a running task keeps them
 * alive even if the repository is destroyed.
 */
#pragma once

#include "data/global_gallery/gallery_api.h"
#include "domain/global_gallery/gallery_category_cache_store.h"
#include "domain/global_gallery/global_gallery_repository.h"

#include <memory>

class GlobalGalleryRepositoryImpl : public IGlobalGalleryRepository {
public:
    /* The api is dereferenced without a test and must not be null. A null cache is tolerated: only
       refreshUsedCategories and getCachedCategories need it, and they fail when it is missing. */
    GlobalGalleryRepositoryImpl(std::shared_ptr<GalleryApi> api,
                                std::shared_ptr<IGalleryCategoryCacheStore> cache)
        : m_api(std::move(api))
        , m_cache(std::move(cache)) {}

    QCoro::Task<Result<GlobalGalleryResponseEntity>>
    getGalleryList(GlobalGalleryListRequestEntity request) override;
    QCoro::Task<Result<GalleryTimelineSkeletonEntity>>
    getGalleryTimeline(GlobalGalleryListRequestEntity request) override;
    QCoro::Task<Result<GalleryStatisticsEntity>>
    getGalleryStatistics(std::optional<qint64> familyId, bool includeHidden, bool myCollectionOnly) override;
    /* Writes to the cache as well as returning the list, unlike the other methods that ask the
       server. */
    QCoro::Task<Result<QList<GalleryCategoryEntity>>> refreshUsedCategories(std::optional<qint64> familyId,
                                                                            int mediaType) override;
    QCoro::Task<Result<QList<GalleryCategoryEntity>>> getCachedCategories() override;
    QCoro::Task<Result<MediaFlagEntity>> setFavorite(qint64 fileId, bool isFavorite) override;
    QCoro::Task<Result<MediaFlagEntity>> setHidden(qint64 fileId, bool isHidden) override;
    QCoro::Task<Result<VideoInfoEntity>> getVideoInfo(qint64 fileId) override;
    QCoro::Task<Result<VideoQualityRequestResult>> requestVideoQuality(qint64 fileId, int height) override;

private:
    std::shared_ptr<GalleryApi> m_api;
    std::shared_ptr<IGalleryCategoryCacheStore> m_cache;
};
