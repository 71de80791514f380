/*
 * Sends the gallery and video requests and decodes each answer into its typed response. Most
 * methods take the same route: build a path, serialize the body, await postObject and pass the
 * object to the response's fromJson. The used-category calls go round postObject because their
 * answer is an array, and the video info call is a GET without a body. A family variant takes the
 * same body type as its personal twin and differs only in the path.
 */
#include "data/global_gallery/gallery_api.h"

namespace {
// Copies both arguments into the request before returning, so callers may pass temporaries.
HttpRequest postJson(const QString& path, const QJsonObject& body) {
    HttpRequest request;
    request.method = "POST";
    request.path = path;
    request.json = body;
    request.responseType = HttpResponseType::Json;
    return request;
}
} // namespace

// Takes references although it is a coroutine, so path and body must stay valid while it may still
// read them. The callers below keep both as named locals in their own frames, which last until the
// awaited call has finished; keep that pattern when adding a method.
QCoro::Task<QJsonObject> GalleryApi::postObject(const QString& path, const QJsonObject& body) {
    HttpRequest request = postJson(path, body);
    const QJsonObject answer = co_await sendForObject(std::move(request));
    co_return answer;
}

// The body is taken by value, so the coroutine owns it and the caller's object may go away while
// the answer is pending.
QCoro::Task<GalleryResponse> GalleryApi::getGalleryList(GalleryListRequest body) {
    const QString path = QStringLiteral("/gallery/list");
    const QJsonObject request = body.toJson();
    const QJsonObject json = co_await postObject(path, request);
    co_return GalleryResponse::fromJson(json);
}

// Decodes into the same GalleryResponse as the personal list, so callers can treat both results
// alike.
QCoro::Task<GalleryResponse> GalleryApi::getFamilyGalleryList(qint64 familyId, GalleryListRequest body) {
    const QString path = familyPath(familyId, QStringLiteral("/gallery/list"));
    const QJsonObject request = body.toJson();
    const QJsonObject json = co_await postObject(path, request);
    co_return GalleryResponse::fromJson(json);
}

// The timeline has its own request and response types, so it can't share a decoder with the list
// even though the steps are the same.
QCoro::Task<GalleryTimelineResponse> GalleryApi::getGalleryTimeline(GalleryTimelineRequest body) {
    const QString path = QStringLiteral("/gallery/timeline");
    const QJsonObject request = body.toJson();
    const QJsonObject json = co_await postObject(path, request);
    co_return GalleryTimelineResponse::fromJson(json);
}

QCoro::Task<GalleryTimelineResponse> GalleryApi::getFamilyGalleryTimeline(qint64 familyId,
                                                                          GalleryTimelineRequest body) {
    const QString path = familyPath(familyId, QStringLiteral("/gallery/timeline"));
    const QJsonObject request = body.toJson();
    const QJsonObject json = co_await postObject(path, request);
    co_return GalleryTimelineResponse::fromJson(json);
}

QCoro::Task<GalleryStatisticsResponse> GalleryApi::getGalleryStatistics(GalleryStatisticsRequest body) {
    const QString path = QStringLiteral("/gallery/statistics");
    const QJsonObject request = body.toJson();
    const QJsonObject json = co_await postObject(path, request);
    co_return GalleryStatisticsResponse::fromJson(json);
}

QCoro::Task<GalleryStatisticsResponse> GalleryApi::getFamilyGalleryStatistics(qint64 familyId,
                                                                              GalleryStatisticsRequest body) {
    const QString path = familyPath(familyId, QStringLiteral("/gallery/statistics"));
    const QJsonObject request = body.toJson();
    const QJsonObject json = co_await postObject(path, request);
    co_return GalleryStatisticsResponse::fromJson(json);
}

QCoro::Task<QList<UsedCategoryResponse>> GalleryApi::getUsedCategories(UsedCategoriesRequest body) {
    HttpRequest request = postJson(QStringLiteral("/gallery/tags/used"), body.toJson());
    // postObject would not fit here, since it awaits a JSON object and this answer is an array
    // with one entry for each category.
    const QJsonArray json = co_await sendForArray(std::move(request));
    co_return UsedCategoryResponse::listFromJson(json);
}

QCoro::Task<QList<UsedCategoryResponse>> GalleryApi::getFamilyUsedCategories(qint64 familyId,
                                                                             UsedCategoriesRequest body) {
    // Passing the temporary from toJson is fine because postJson is an ordinary function and has
    // copied it before the first suspension.
    HttpRequest request = postJson(familyPath(familyId, QStringLiteral("/gallery/tags/used")), body.toJson());
    const QJsonArray json = co_await sendForArray(std::move(request));
    co_return UsedCategoryResponse::listFromJson(json);
}

QCoro::Task<MediaFlagResponse> GalleryApi::setFavorite(SetFavoriteRequest body) {
    // The path carries no file id, so whatever names the file has to be in the body. The hidden
    // flag works the same way and shares the response type.
    const QString path = QStringLiteral("/gallery/file/favorite");
    const QJsonObject request = body.toJson();
    const QJsonObject json = co_await postObject(path, request);
    co_return MediaFlagResponse::fromJson(json);
}

QCoro::Task<MediaFlagResponse> GalleryApi::setHidden(SetHiddenRequest body) {
    const QString path = QStringLiteral("/gallery/file/hidden");
    const QJsonObject request = body.toJson();
    const QJsonObject json = co_await postObject(path, request);
    co_return MediaFlagResponse::fromJson(json);
}

QCoro::Task<VideoInfoResponse> GalleryApi::getVideoInfo(qint64 fileId) {
    // Built by hand because postJson fixes the method to POST and attaches a body. File 42 gives
    // "/gallery/video-info/42".
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/gallery/video-info/") + QString::number(fileId);
    request.responseType = HttpResponseType::Json;
    const QJsonObject json = co_await sendForObject(std::move(request));
    co_return VideoInfoResponse::fromJson(json);
}

QCoro::Task<RequestQualityResponse> GalleryApi::requestVideoQuality(qint64 fileId,
                                                                    RequestQualityRequest body) {
    // The id sits in the middle of the path, which starts at /video and not at /gallery: file 42
    // gives "/video/42/request-quality".
    const QString path =
        QStringLiteral("/video/") + QString::number(fileId) + QStringLiteral("/request-quality");
    const QJsonObject request = body.toJson();
    const QJsonObject json = co_await postObject(path, request);
    co_return RequestQualityResponse::fromJson(json);
}
