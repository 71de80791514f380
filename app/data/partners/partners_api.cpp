/*
 * Issues the partner requests and decodes their answers. Calls that fetch something use
 * sendForObject and pass the JSON object to a response record, while calls that change something
 * use send and return nothing. A caller that wants to see the state after a change has to fetch it
 * again.
 */
#include "data/partners/partners_api.h"

QCoro::Task<PartnersResponse> PartnersApi::getPartners() {
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/partners"));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return PartnersResponse::fromJson(json);
}

// The request is taken by value, so the coroutine's frame owns it whatever the caller does with
// its own.
QCoro::Task<void> PartnersApi::addPartner(AddPartnerRequest request) {
    HttpRequest r = HttpRequest::to("POST", QStringLiteral("/partners"));
    r.json = request.toJson();
    co_await send(std::move(r));
}

QCoro::Task<void> PartnersApi::deletePartner(qint64 id) {
    HttpRequest r = HttpRequest::to("DELETE", partnerPath(id));
    co_await send(std::move(r));
}

QCoro::Task<PartnerSharesResponse> PartnersApi::getPartnerShares(qint64 id) {
    HttpRequest r = HttpRequest::to("GET", partnerPath(id, QStringLiteral("/shares")));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return PartnerSharesResponse::fromJson(json);
}

QCoro::Task<void> PartnersApi::sharePartnerAlbum(qint64 id, ShareAlbumRequest request) {
    HttpRequest r = HttpRequest::to("POST", partnerPath(id, QStringLiteral("/albums")));
    r.json = request.toJson();
    co_await send(std::move(r));
}

QCoro::Task<void> PartnersApi::unsharePartnerAlbum(qint64 id, qint64 albumId) {
    // Album 5 of partner 12 gives "/partners/12/albums/5": the album is named in the path, where
    // sharing it puts the id in the body.
    HttpRequest r = HttpRequest::to("DELETE", partnerPath(id, QStringLiteral("/albums/") + QString::number(albumId)));
    co_await send(std::move(r));
}

QCoro::Task<void> PartnersApi::sharePartnerFiles(qint64 id, ShareFilesRequest request) {
    HttpRequest r = HttpRequest::to("POST", partnerPath(id, QStringLiteral("/files")));
    r.json = request.toJson();
    co_await send(std::move(r));
}

QCoro::Task<void> PartnersApi::unsharePartnerFiles(qint64 id, ShareFilesRequest request) {
    // Path and body match those of sharePartnerFiles, so the HTTP method alone decides between
    // sharing and unsharing.
    HttpRequest r = HttpRequest::to("DELETE", partnerPath(id, QStringLiteral("/files")));
    r.json = request.toJson();
    co_await send(std::move(r));
}

// The body arrives ready-made, in the form partnerGalleryRequestJson builds, and the page is
// decoded by the gallery's own response record.
QCoro::Task<GalleryResponse> PartnersApi::getPartnerGallery(qint64 id, QJsonObject body) {
    HttpRequest r = HttpRequest::to("POST", partnerPath(id, QStringLiteral("/gallery")));
    r.json = body;
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return GalleryResponse::fromJson(json);
}
