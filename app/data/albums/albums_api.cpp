/*
 * Sends the requests of the personal album endpoints and turns the answers into response records.
 * Each call builds an HttpRequest, adds a body or query where needed and hands it to the sending
 * functions inherited from ApiBase; the JSON object that comes back goes to the fromJson of the
 * matching record. Request bodies are taken by value, so they live in the coroutine frame while
 * the call is suspended.
 */
#include "data/albums/albums_api.h"

// rest is appended as it stands and must bring its own slash: 12 with "/media" gives
// "/albums/12/media", and 12 alone gives "/albums/12".
QString AlbumsApi::albumPath(qint64 albumId, const QString& rest) {
    return QStringLiteral("/albums/") + QString::number(albumId) + rest;
}

QCoro::Task<AlbumListResponse> AlbumsApi::getAlbums() {
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/albums"));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return AlbumListResponse::fromJson(json);
}

QCoro::Task<Album> AlbumsApi::createAlbum(CreateAlbumRequest body) {
    HttpRequest r = HttpRequest::to("POST", QStringLiteral("/albums"));
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return Album::fromJson(json);
}

QCoro::Task<Album> AlbumsApi::updateAlbum(qint64 albumId, UpdateAlbumRequest body) {
    HttpRequest r = HttpRequest::to("PATCH", albumPath(albumId));
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return Album::fromJson(json);
}

QCoro::Task<void> AlbumsApi::deleteAlbum(qint64 albumId) {
    HttpRequest r = HttpRequest::to("DELETE", albumPath(albumId));
    co_await send(std::move(r));
}

QCoro::Task<AlbumMediaResponse> AlbumsApi::getAlbumMedia(qint64 albumId, qint64 page, qint64) {
    HttpRequest r = HttpRequest::to("GET", albumPath(albumId, QStringLiteral("/media")));
    r.query.addQueryItem(QStringLiteral("page"), QString::number(page));
    // The fixed size keeps page numbers comparable between calls: a caller asking for 20 and one
    // asking for 100 both count in pages of 60.
    r.query.addQueryItem(QStringLiteral("per_page"), QString::number(kPageSize));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return AlbumMediaResponse::fromJson(json);
}

QCoro::Task<DeleteAlbumMediaResponse> AlbumsApi::deleteAlbumMedia(qint64 albumId,
                                                                  DeleteAlbumMediaRequest body) {
    HttpRequest r = HttpRequest::to("DELETE", albumPath(albumId, QStringLiteral("/media")));
    // The ids travel in the body of a DELETE, so the HTTP client has to send a body with this
    // method as well.
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return DeleteAlbumMediaResponse::fromJson(json);
}

QCoro::Task<AlbumLocationResponse> AlbumsApi::setLocation(qint64 albumId, SetLocationRequest body) {
    HttpRequest r = HttpRequest::to("PUT", albumPath(albumId, QStringLiteral("/location")));
    // toJsonBytes has already serialised the request, so the bytes go into body and not into json,
    // and the content type is set here to match.
    r.body = body.toJsonBytes();
    r.contentType = QByteArrayLiteral("application/json");
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return AlbumLocationResponse::fromJson(json);
}

QCoro::Task<AlbumCopyPlanResponse> AlbumsApi::getCopyPlan(qint64 albumId,
                                                          std::optional<qint64> targetFamilyId) {
    HttpRequest r = HttpRequest::to("GET", albumPath(albumId, QStringLiteral("/copy-plan")));
    // Without a target family the key is left out of the query. Move and copy carry the same
    // choice in their JSON body instead.
    if (targetFamilyId)
        r.query.addQueryItem(QStringLiteral("family_id"), QString::number(*targetFamilyId));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return AlbumCopyPlanResponse::fromJson(json);
}

QCoro::Task<AlbumTransferResponse> AlbumsApi::moveAlbum(qint64 albumId, AlbumTransferRequest body) {
    HttpRequest r = HttpRequest::to("POST", albumPath(albumId, QStringLiteral("/move")));
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return AlbumTransferResponse::fromJson(json);
}

QCoro::Task<AlbumTransferResponse> AlbumsApi::copyAlbum(qint64 albumId, AlbumTransferRequest body) {
    HttpRequest r = HttpRequest::to("POST", albumPath(albumId, QStringLiteral("/copy")));
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return AlbumTransferResponse::fromJson(json);
}
