#include "data/global_gallery/gallery_api.h"

namespace {
HttpRequest postJson(const QString& path, const QJsonObject& body) {
    HttpRequest request;
    request.method = "POST";
    request.path = path;
    request.json = body;
    request.responseType = HttpResponseType::Json;
    return request;
}
} // namespace

QCoro::Task<QJsonObject> GalleryApi::postObject(QString path, QJsonObject body) {
    co_return co_await sendForObject(postJson(path, body));
}

QCoro::Task<GalleryResponse> GalleryApi::getGalleryList(GalleryListRequest body) {
    co_return GalleryResponse::fromJson(co_await postObject(QStringLiteral("/gallery/list"), body.toJson()));
}

QCoro::Task<GalleryResponse> GalleryApi::getFamilyGalleryList(qint64 familyId, GalleryListRequest body) {
    co_return GalleryResponse::fromJson(
        co_await postObject(familyPath(familyId, QStringLiteral("/gallery/list")), body.toJson()));
}

QCoro::Task<GalleryTimelineResponse> GalleryApi::getGalleryTimeline(GalleryTimelineRequest body) {
    co_return GalleryTimelineResponse::fromJson(
        co_await postObject(QStringLiteral("/gallery/timeline"), body.toJson()));
}

QCoro::Task<GalleryTimelineResponse> GalleryApi::getFamilyGalleryTimeline(qint64 familyId,
                                                                          GalleryTimelineRequest body) {
    co_return GalleryTimelineResponse::fromJson(
        co_await postObject(familyPath(familyId, QStringLiteral("/gallery/timeline")), body.toJson()));
}

QCoro::Task<GalleryStatisticsResponse> GalleryApi::getGalleryStatistics(GalleryStatisticsRequest body) {
    co_return GalleryStatisticsResponse::fromJson(
        co_await postObject(QStringLiteral("/gallery/statistics"), body.toJson()));
}

QCoro::Task<GalleryStatisticsResponse> GalleryApi::getFamilyGalleryStatistics(qint64 familyId,
                                                                              GalleryStatisticsRequest body) {
    co_return GalleryStatisticsResponse::fromJson(
        co_await postObject(familyPath(familyId, QStringLiteral("/gallery/statistics")), body.toJson()));
}

QCoro::Task<QList<UsedCategoryResponse>> GalleryApi::getUsedCategories(UsedCategoriesRequest body) {
    co_return UsedCategoryResponse::listFromJson(
        co_await sendForArray(postJson(QStringLiteral("/gallery/tags/used"), body.toJson())));
}

QCoro::Task<QList<UsedCategoryResponse>> GalleryApi::getFamilyUsedCategories(qint64 familyId,
                                                                             UsedCategoriesRequest body) {
    co_return UsedCategoryResponse::listFromJson(co_await sendForArray(
        postJson(familyPath(familyId, QStringLiteral("/gallery/tags/used")), body.toJson())));
}

QCoro::Task<MediaFlagResponse> GalleryApi::setFavorite(SetFavoriteRequest body) {
    co_return MediaFlagResponse::fromJson(
        co_await postObject(QStringLiteral("/gallery/file/favorite"), body.toJson()));
}

QCoro::Task<MediaFlagResponse> GalleryApi::setHidden(SetHiddenRequest body) {
    co_return MediaFlagResponse::fromJson(
        co_await postObject(QStringLiteral("/gallery/file/hidden"), body.toJson()));
}

QCoro::Task<VideoInfoResponse> GalleryApi::getVideoInfo(qint64 fileId) {
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/gallery/video-info/") + QString::number(fileId);
    request.responseType = HttpResponseType::Json;
    co_return VideoInfoResponse::fromJson(co_await sendForObject(std::move(request)));
}

QCoro::Task<RequestQualityResponse> GalleryApi::requestVideoQuality(qint64 fileId,
                                                                    RequestQualityRequest body) {
    co_return RequestQualityResponse::fromJson(co_await postObject(
        QStringLiteral("/video/") + QString::number(fileId) + QStringLiteral("/request-quality"),
        body.toJson()));
}
