#pragma once

#include "core/error/result.h"
#include "domain/global_gallery/gallery_entities.h"

#include <QCoroTask>

// The gallery's data access; every operation yields a Failure or its value and never throws.
class IGlobalGalleryRepository {
public:
    virtual ~IGlobalGalleryRepository() = default;
    virtual QCoro::Task<Result<GlobalGalleryResponseEntity>>
    getGalleryList(GlobalGalleryListRequestEntity request) = 0;
    virtual QCoro::Task<Result<GalleryTimelineSkeletonEntity>>
    getGalleryTimeline(GlobalGalleryListRequestEntity request) = 0;
    virtual QCoro::Task<Result<GalleryStatisticsEntity>>
    getGalleryStatistics(std::optional<qint64> familyId, bool includeHidden, bool myCollectionOnly) = 0;
    // Fetches the categories of the space and replaces the local cache with them.
    virtual QCoro::Task<Result<QList<GalleryCategoryEntity>>>
    refreshUsedCategories(std::optional<qint64> familyId, int mediaType) = 0;
    virtual QCoro::Task<Result<QList<GalleryCategoryEntity>>> getCachedCategories() = 0;
    virtual QCoro::Task<Result<MediaFlagEntity>> setFavorite(qint64 fileId, bool isFavorite) = 0;
    virtual QCoro::Task<Result<MediaFlagEntity>> setHidden(qint64 fileId, bool isHidden) = 0;
    virtual QCoro::Task<Result<VideoInfoEntity>> getVideoInfo(qint64 fileId) = 0;
    virtual QCoro::Task<Result<VideoQualityRequestResult>> requestVideoQuality(qint64 fileId, int height) = 0;
};
