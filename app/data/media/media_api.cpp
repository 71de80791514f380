/*
 * Turns each media operation into one HTTP exchange: build the path and optional JSON body, await
 * sendForObject, then decode the object with the response type's fromJson. No state is kept
 * between calls. Family scope travels in two ways: delete, trash, restore, purge and quarantine
 * have twins with the family id in the path, whereas archive, stack, unstack and setPrimary take
 * it as an optional member of the body. Exceptions from sending or decoding pass through to
 * whoever awaits the task.
 */
#include "data/media/media_api.h"

namespace {
// The rest must bring its own leading slash: id 7 with "/edits" gives "/media/7/edits".
QString mediaPath(qint64 mediaId, const QString& rest) {
    return QStringLiteral("/media/") + QString::number(mediaId) + rest;
}
// Same rule as mediaPath: family 5 with "/trash" gives "/families/5/trash".
QString familyPath(qint64 familyId, const QString& rest) {
    return QStringLiteral("/families/") + QString::number(familyId) + rest;
}
// GET, DELETE and the empty-trash POST have no body.
HttpRequest jsonRequest(const char* method, const QString& path, std::optional<QJsonObject> body = {}) {
    // Without a body, request.json is left untouched, which differs from sending an empty object.
    HttpRequest request = HttpRequest::to(method, path);
    if (body)
        request.json = *body;
    request.responseType = HttpResponseType::Json;
    return request;
}
} // namespace

// Fills the request field by field, with the same method, path, response type and absent body that
// jsonRequest would give.
QCoro::Task<MediaExifResponse> MediaApi::getExif(qint64 mediaId) {
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/media/") + QString::number(mediaId) + QStringLiteral("/exif");
    request.responseType = HttpResponseType::Json;
    const QJsonObject json = co_await sendForObject(std::move(request));
    co_return MediaExifResponse::fromJson(json);
}

QCoro::Task<BetweenAlbumsResponse> MediaApi::copyBetweenAlbums(CopyBetweenAlbumsRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/copy-between-albums"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    // Copy and move answers share one decoder and differ in the key that holds the count, so the
    // key is passed in: "copied" here, "moved" below.
    co_return BetweenAlbumsResponse::fromJson(json, QStringLiteral("copied"));
}

QCoro::Task<BetweenAlbumsResponse> MediaApi::moveBetweenAlbums(MoveBetweenAlbumsRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/move-between-albums"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return BetweenAlbumsResponse::fromJson(json, QStringLiteral("moved"));
}

// The optional family id is part of the request body, so the one path serves personal and family
// media alike.
QCoro::Task<MediaBatchResponse> MediaApi::archive(MediaArchiveRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/archive"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

QCoro::Task<MediaStackResponse> MediaApi::stack(MediaStackRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/stack"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaStackResponse::fromJson(json);
}

QCoro::Task<MediaUnstackResponse> MediaApi::unstack(MediaUnstackRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/unstack"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaUnstackResponse::fromJson(json);
}

// Sends one member id rather than a list, and gets back the same stack id and count that stack
// does.
QCoro::Task<MediaStackResponse> MediaApi::setPrimary(MediaSetPrimaryRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/set-primary"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaStackResponse::fromJson(json);
}

// The ops in the request go out as the caller built them; the names in the answer's "applied" list
// come back as plain texts.
QCoro::Task<MediaBatchResponse> MediaApi::batch(MediaBatchRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/batch"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

QCoro::Task<MediaLocationResponse> MediaApi::setLocation(qint64 mediaId, SetLocationRequest body) {
    HttpRequest r = HttpRequest::to("PUT", mediaPath(mediaId, QStringLiteral("/location")));
    // Uses raw bytes instead of jsonRequest, because passing the coordinates through QJsonObject
    // would drop the decimal point of whole numbers. The content type is therefore set by hand.
    r.body = body.toJsonBytes();
    r.contentType = QByteArrayLiteral("application/json");
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaLocationResponse::fromJson(json);
}

QCoro::Task<EditVersionsResponse> MediaApi::getEditVersions(qint64 mediaId) {
    HttpRequest r = jsonRequest("GET", mediaPath(mediaId, QStringLiteral("/edits")));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return EditVersionsResponse::fromJson(json);
}

// The body is supplied ready-made by the caller and sent unchanged, so its keys are the caller's
// responsibility.
QCoro::Task<EditMutationResponse> MediaApi::activateEditVersion(qint64 mediaId, QJsonObject body) {
    HttpRequest r = jsonRequest("POST", mediaPath(mediaId, QStringLiteral("/edit/activate")), body);
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return EditMutationResponse::fromJson(json);
}

// Both ids go into the path and no body is sent: media 7 and edit 3 give DELETE
// "/media/7/edits/3". The second id is an edit id, not a version number.
QCoro::Task<EditMutationResponse> MediaApi::deleteEditVersion(qint64 mediaId, qint64 editId) {
    HttpRequest r =
        jsonRequest("DELETE", mediaPath(mediaId, QStringLiteral("/edits/") + QString::number(editId)));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return EditMutationResponse::fromJson(json);
}

// A POST rather than a DELETE, since the list of ids and the expand_stacks flag travel in the
// body.
QCoro::Task<MediaBatchResponse> MediaApi::deleteMedia(MediaDeleteRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/delete"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

QCoro::Task<MediaBatchResponse> MediaApi::familyDelete(qint64 familyId, MediaDeleteRequest request) {
    // Family 5 posts to "/families/5/media/delete", with the same body as the personal form.
    HttpRequest r =
        jsonRequest("POST", familyPath(familyId, QStringLiteral("/media/delete")), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

// Shared by both trash listings, which differ only in the path. The path is taken by value because
// getTrash and getFamilyTrash return this task without awaiting it: a reference to their temporary
// string would dangle once they return, while this coroutine is still suspended.
QCoro::Task<MediaTrashResponse> MediaApi::trashPage(QString path, qint64 limit, qint64 offset) {
    QUrlQuery query;
    // Limit and offset are passed on without a range check; for pages of 50, the third page is
    // limit 50 and offset 100.
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    query.addQueryItem(QStringLiteral("offset"), QString::number(offset));
    HttpRequest r = jsonRequest("GET", path);
    r.query = query;
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaTrashResponse::fromJson(json);
}

// An ordinary function, not a coroutine: it hands over the task of trashPage directly.
QCoro::Task<MediaTrashResponse> MediaApi::getTrash(qint64 limit, qint64 offset) {
    return trashPage(QStringLiteral("/media/trash"), limit, offset);
}

QCoro::Task<MediaTrashResponse> MediaApi::getFamilyTrash(qint64 familyId, qint64 limit, qint64 offset) {
    // The family listing has no "/media" segment, unlike the other family trash operations below.
    return trashPage(familyPath(familyId, QStringLiteral("/trash")), limit, offset);
}

QCoro::Task<MediaBatchResponse> MediaApi::restore(MediaRestoreRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/restore"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

QCoro::Task<MediaBatchResponse> MediaApi::familyRestore(qint64 familyId, MediaRestoreRequest request) {
    // Personal and family restore take the same id list; only the path tells the server which
    // trash is meant.
    HttpRequest r =
        jsonRequest("POST", familyPath(familyId, QStringLiteral("/media/restore")), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

QCoro::Task<MediaBatchResponse> MediaApi::purge(MediaPurgeRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/trash/purge"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

QCoro::Task<MediaBatchResponse> MediaApi::familyPurge(qint64 familyId, MediaPurgeRequest request) {
    // Not a plain prefix of the personal path: "/media/trash/purge" becomes
    // "/families/5/media/purge", without "trash".
    HttpRequest r =
        jsonRequest("POST", familyPath(familyId, QStringLiteral("/media/purge")), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

// Takes no ids and sends no body, so the call covers the whole personal trash rather than a
// selection.
QCoro::Task<MediaBatchResponse> MediaApi::emptyTrash() {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/trash/empty"));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

QCoro::Task<MediaBatchResponse> MediaApi::familyEmptyTrash(qint64 familyId) {
    // Here too the "trash" segment is absent: family 5 posts to "/families/5/media/empty".
    HttpRequest r = jsonRequest("POST", familyPath(familyId, QStringLiteral("/media/empty")));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

// Takes the same request type as quarantineRestore, so a caller can send one request first to the
// check and then to the restore. The answer carries a verdict with byte counts instead of a list
// of applied operations.
QCoro::Task<QuarantineRestoreCheckResponse>
MediaApi::quarantineRestoreCheck(QuarantineRestoreRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/quarantine/restore-check"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return QuarantineRestoreCheckResponse::fromJson(json);
}

QCoro::Task<QuarantineRestoreCheckResponse>
MediaApi::familyQuarantineRestoreCheck(qint64 familyId, QuarantineRestoreRequest request) {
    HttpRequest r = jsonRequest(
        "POST", familyPath(familyId, QStringLiteral("/media/quarantine/restore-check")), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return QuarantineRestoreCheckResponse::fromJson(json);
}

// Does not call the check itself; a caller who wants the verdict first must await
// quarantineRestoreCheck before this.
QCoro::Task<MediaBatchResponse> MediaApi::quarantineRestore(QuarantineRestoreRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/media/quarantine/restore"), request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}

QCoro::Task<MediaBatchResponse> MediaApi::familyQuarantineRestore(qint64 familyId,
                                                                  QuarantineRestoreRequest request) {
    // Differs from the family check path only in its last segment, "restore" against
    // "restore-check".
    HttpRequest r = jsonRequest("POST", familyPath(familyId, QStringLiteral("/media/quarantine/restore")),
                                request.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return MediaBatchResponse::fromJson(json);
}
