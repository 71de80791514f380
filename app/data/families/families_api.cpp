/*
 * Maps each families operation to one HTTP request and one typed reader. A method builds the path,
 * through `familyPath` when a single family is meant, puts its input into the JSON body or the
 * query, sends it, and converts the returned object. Calls with nothing to read use `send` instead
 * of `sendForObject`; the export chunk does too, because its body goes to a file. Nothing is kept
 * between calls here, so any order among them, such as asking for the plan before the chunks, is
 * up to the caller.
 */
#include "data/families/families_api.h"

#include <QFileInfo>

// `familyPath(7, "/albums")` gives "/families/7/albums", and an empty `rest` gives "/families/7".
// `rest` must bring its own leading slash and is appended as it stands, without escaping.
QString FamiliesApi::familyPath(qint64 familyId, const QString& rest) {
    return QStringLiteral("/families/") + QString::number(familyId) + rest;
}

QCoro::Task<FamilyListResponse> FamiliesApi::getFamilies() {
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/families"));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return FamilyListResponse::fromJson(json);
}

QCoro::Task<FamilyRolesResponse> FamiliesApi::getRoles() {
    // A fixed path that belongs to no family, hence no `familyPath`.
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/families/roles"));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return FamilyRolesResponse::fromJson(json);
}

QCoro::Task<FamilyModel> FamiliesApi::getFamily(qint64 familyId) {
    HttpRequest r = HttpRequest::to("GET", familyPath(familyId));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return FamilyModel::fromJson(json);
}

QCoro::Task<FamilyModel> FamiliesApi::setFamilyAi(qint64 familyId, bool enabled) {
    HttpRequest r = HttpRequest::to("PUT", familyPath(familyId, QStringLiteral("/ai")));
    // The flag goes out as a JSON boolean, and the answer is read as the same model `getFamily`
    // returns, so the caller needs no second read.
    r.json = QJsonObject{{QStringLiteral("enabled"), enabled}};
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return FamilyModel::fromJson(json);
}

QCoro::Task<DeleteFamilyResponse> FamiliesApi::deleteFamily(qint64 familyId) {
    HttpRequest r = HttpRequest::to("DELETE", familyPath(familyId));
    // This DELETE carries a body made of the defaults of `DeleteFamilyRequest`; changing a default
    // there changes what is sent here.
    r.json = DeleteFamilyRequest{}.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return DeleteFamilyResponse::fromJson(json);
}

QCoro::Task<void> FamiliesApi::leaveFamily(qint64 familyId) {
    HttpRequest r = HttpRequest::to("POST", familyPath(familyId, QStringLiteral("/leave")));
    // `sendForObject` would treat an answer without a body as an error, so `send` is used and the
    // answer dropped. A failed request still throws.
    co_await send(std::move(r));
}

QCoro::Task<FamilyMembersResponse> FamiliesApi::getMembers(qint64 familyId) {
    HttpRequest r = HttpRequest::to("GET", familyPath(familyId, QStringLiteral("/members")));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return FamilyMembersResponse::fromJson(json);
}

QCoro::Task<AlbumListResponse> FamiliesApi::getAlbums(qint64 familyId) {
    HttpRequest r = HttpRequest::to("GET", familyPath(familyId, QStringLiteral("/albums")));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return AlbumListResponse::fromJson(json);
}

// `body` is taken by value, so it lives in the coroutine's frame and not with the caller.
QCoro::Task<Album> FamiliesApi::createAlbum(qint64 familyId, CreateAlbumRequest body) {
    HttpRequest r = HttpRequest::to("POST", familyPath(familyId, QStringLiteral("/albums")));
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return Album::fromJson(json);
}

// Family 7, album 3, page 2 and 50 per page ask for "/families/7/albums/3/media" with "page=2" and
// "per_page=50". Neither number is checked or limited here.
QCoro::Task<AlbumMediaResponse> FamiliesApi::getAlbumMedia(qint64 familyId, qint64 albumId, qint64 page,
                                                    qint64 perPage) {
    HttpRequest r =
        HttpRequest::to("GET", familyPath(familyId, QStringLiteral("/albums/") + QString::number(albumId) +
                                                QStringLiteral("/media")));
    r.query.addQueryItem(QStringLiteral("page"), QString::number(page));
    r.query.addQueryItem(QStringLiteral("per_page"), QString::number(perPage));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return AlbumMediaResponse::fromJson(json);
}

// Cancelling sends no body; like the other ownership changes below, it answers with the resulting
// ownership state.
QCoro::Task<OwnershipStateModel> FamiliesApi::cancelLiquidation(qint64 familyId) {
    HttpRequest r = HttpRequest::to("POST", familyPath(familyId, QStringLiteral("/ownership/cancel-liquidation")));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return OwnershipStateModel::fromJson(json);
}

// Reads the plan only; the archives come through `getExportChunk`, one request for each index.
QCoro::Task<ExportPlanResponse> FamiliesApi::getExportPlan(qint64 familyId) {
    HttpRequest r = HttpRequest::to("GET", familyPath(familyId, QStringLiteral("/evacuation/export-plan")));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return ExportPlanResponse::fromJson(json);
}

// The result is a byte count, not the data: the body is streamed to `targetPath`. The index is
// passed on unchecked.
QCoro::Task<qint64> FamiliesApi::getExportChunk(qint64 familyId, qint64 index, QString targetPath,
                                                std::shared_ptr<HttpCancelToken> cancel) {
    HttpRequest r = HttpRequest::to("GET", familyPath(familyId, QStringLiteral("/evacuation/export-chunk")));
    r.query.addQueryItem(QStringLiteral("index"), QString::number(index));
    r.responseType = HttpResponseType::Stream;
    r.downloadTo = targetPath;
    // The archive of an earlier export is replaced, but only by a whole one: the download path moves
    // the finished temporary over it and leaves it untouched otherwise.
    r.replaceExisting = true;
    // The length the answer announces is the one checked: the plan's size of a chunk is an estimate.
    r.refuseEmpty = true;
    // The token is shared, so a caller that keeps its own pointer can still cancel while the
    // transfer runs.
    r.cancelToken = std::move(cancel);
    const HttpResponse answer = co_await send(std::move(r));
    // The flag is needed because `toLongLong` gives 0 for a missing or unreadable header, which
    // would look like an empty archive.
    bool announced = false;
    const qint64 length = answer.header("Content-Length").toLongLong(&announced);
    // With "Content-Length: 1048576" the result is 1048576; without a usable header it is the size
    // of the file now on disk.
    co_return announced ? length : QFileInfo(targetPath).size();
}

QCoro::Task<EvacuateToPersonalResponse> FamiliesApi::evacuateToPersonal(qint64 familyId,
                                                                        EvacuateToPersonalRequest body) {
    // The answer is read as an object, so unlike `leaveFamily` this call fails when the server
    // sends no body.
    HttpRequest r = HttpRequest::to("POST", familyPath(familyId, QStringLiteral("/evacuation/to-personal")));
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return EvacuateToPersonalResponse::fromJson(json);
}

QCoro::Task<AcceptInviteResponse> FamiliesApi::acceptInvite(AcceptInviteRequest body) {
    // The path names no family; the body alone says which invite is meant.
    HttpRequest r = HttpRequest::to("POST", QStringLiteral("/families/invites/accept"));
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return AcceptInviteResponse::fromJson(json);
}

// `token` is a reference and is used only before the co_await. Reading it after the suspension
// could reach a string the caller has already destroyed.
QCoro::Task<InvitePreviewResponse> FamiliesApi::previewInvite(const QString& token) {
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/families/invites/preview"));
    r.query.addQueryItem(QStringLiteral("token"), token);
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return InvitePreviewResponse::fromJson(json);
}

QCoro::Task<FamilyInvitesResponse> FamiliesApi::getInvites(qint64 familyId) {
    HttpRequest r = HttpRequest::to("GET", familyPath(familyId, QStringLiteral("/invites")));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return FamilyInvitesResponse::fromJson(json);
}

QCoro::Task<FamilyInviteModel> FamiliesApi::createInvite(qint64 familyId, CreateInviteRequest body) {
    HttpRequest r = HttpRequest::to("POST", familyPath(familyId, QStringLiteral("/invites")));
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return FamilyInviteModel::fromJson(json);
}

// Both ids go into the path and the answer is not read, so an empty one is fine.
QCoro::Task<void> FamiliesApi::deleteInvite(qint64 familyId, qint64 inviteId) {
    HttpRequest r =
        HttpRequest::to("DELETE", familyPath(familyId, QStringLiteral("/invites/") + QString::number(inviteId)));
    co_await send(std::move(r));
}

QCoro::Task<void> FamiliesApi::removeMember(qint64 familyId, qint64 userId) {
    HttpRequest r =
        HttpRequest::to("DELETE", familyPath(familyId, QStringLiteral("/members/") + QString::number(userId)));
    co_await send(std::move(r));
}

// Uses the same path as `removeMember`; only the HTTP method tells a role change from a removal.
// The new role is not returned, so a caller that wants the stored state has to read the members
// again.
QCoro::Task<void> FamiliesApi::updateMemberRole(qint64 familyId, qint64 userId, UpdateMemberRoleRequest body) {
    HttpRequest r =
        HttpRequest::to("PATCH", familyPath(familyId, QStringLiteral("/members/") + QString::number(userId)));
    r.json = body.toJson();
    co_await send(std::move(r));
}

// The ownership state in the answer comes from the server; nothing is derived from the request
// here.
QCoro::Task<OwnershipStateModel> FamiliesApi::transferOwnership(qint64 familyId, TransferOwnershipRequest body) {
    HttpRequest r = HttpRequest::to("POST", familyPath(familyId, QStringLiteral("/ownership/transfer")));
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return OwnershipStateModel::fromJson(json);
}

// Accepting sends no body, whereas declining takes the same body type as the transfer.
QCoro::Task<OwnershipStateModel> FamiliesApi::acceptOwnership(qint64 familyId) {
    HttpRequest r = HttpRequest::to("POST", familyPath(familyId, QStringLiteral("/ownership/accept")));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return OwnershipStateModel::fromJson(json);
}

QCoro::Task<OwnershipStateModel> FamiliesApi::declineOwnership(qint64 familyId, TransferOwnershipRequest body) {
    HttpRequest r = HttpRequest::to("POST", familyPath(familyId, QStringLiteral("/ownership/decline")));
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return OwnershipStateModel::fromJson(json);
}

QCoro::Task<SuccessorsResponse> FamiliesApi::getSuccessors(qint64 familyId) {
    // A plain read: the list of successors changes nothing, and the choice is sent with
    // `transferOwnership`.
    HttpRequest r = HttpRequest::to("GET", familyPath(familyId, QStringLiteral("/ownership/successors")));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return SuccessorsResponse::fromJson(json);
}

QCoro::Task<FamilyModel> FamiliesApi::createFamily(CreateAlbumRequest body) {
    HttpRequest r = HttpRequest::to("POST", QStringLiteral("/families"));
    // The writer is shared with `createAlbum`, so a field added to `CreateAlbumRequest` for albums
    // would also be sent when a family is created.
    r.json = body.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return FamilyModel::fromJson(json);
}
