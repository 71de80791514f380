#pragma once

#include "core/network/api_base.h"
#include "data/global_gallery/gallery_models.h"

#include <QCoroTask>

// The typed REST client of the gallery endpoints. No state, no error handling: transport errors, empty
// bodies and unreadable answers reach the caller as exceptions (the repository wraps every call).
class GalleryApi : public ApiBase {
public:
    using ApiBase::ApiBase;

    QCoro::Task<GalleryResponse> getGalleryList(GalleryListRequest body);
    QCoro::Task<GalleryResponse> getFamilyGalleryList(qint64 familyId, GalleryListRequest body);
    QCoro::Task<GalleryTimelineResponse> getGalleryTimeline(GalleryTimelineRequest body);
    QCoro::Task<GalleryTimelineResponse> getFamilyGalleryTimeline(qint64 familyId,
                                                                  GalleryTimelineRequest body);
    QCoro::Task<GalleryStatisticsResponse> getGalleryStatistics(GalleryStatisticsRequest body);
    QCoro::Task<GalleryStatisticsResponse> getFamilyGalleryStatistics(qint64 familyId,
                                                                      GalleryStatisticsRequest body);
    QCoro::Task<QList<UsedCategoryResponse>> getUsedCategories(UsedCategoriesRequest body);
    QCoro::Task<QList<UsedCategoryResponse>> getFamilyUsedCategories(qint64 familyId,
                                                                     UsedCategoriesRequest body);
    QCoro::Task<MediaFlagResponse> setFavorite(SetFavoriteRequest body);
    QCoro::Task<MediaFlagResponse> setHidden(SetHiddenRequest body);
    QCoro::Task<VideoInfoResponse> getVideoInfo(qint64 fileId);
    QCoro::Task<RequestQualityResponse> requestVideoQuality(qint64 fileId, RequestQualityRequest body);

    static QString familyPath(qint64 familyId, const QString& path) {
        return QStringLiteral("/families/") + QString::number(familyId) + path;
    }

private:
    // Callers pass locals that outlive the await.
    QCoro::Task<QJsonObject> postObject(const QString& path, const QJsonObject& body);
};
