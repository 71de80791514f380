/*
 * Converts between the media operations' C++ structs and their JSON. Requests only write, through
 * toJson; responses only read, through fromJson, which takes its values by way of the StrictJson
 * helpers. Identifying fields are asked for as required, while counts and sizes fall back to 0.
 * The edit version types go one step further and turn into domain entities through toEntity.
 */
#include "data/media/media_models.h"

#include "data/global_gallery/strict_json.h"

#include <QJsonArray>
#include <QTimeZone>

using namespace StrictJson;

namespace {
// Keeps the order and any duplicates of the list; an empty list gives [] rather than a missing
// key.
QJsonArray idArray(const QList<qint64>& ids) {
    QJsonArray array;
    for (const qint64 id : ids)
        array.append(id);
    return array;
}
// Leaves the key out altogether when there is no family, instead of writing null.
void putFamily(QJsonObject& json, const std::optional<qint64>& familyId) {
    if (familyId)
        json.insert(QStringLiteral("family_id"), *familyId);
}
// Shorthand for counters with 0 as the fallback, so a caller cannot tell a missing number from a
// real 0.
qint64 num(const QJsonObject& json, const char* key) {
    return intOr(json, QString::fromLatin1(key), 0);
}
} // namespace

QJsonObject CopyBetweenAlbumsRequest::toJson() const {
    return {{QStringLiteral("media_ids"), idArray(mediaIds)},
            {QStringLiteral("source_album_id"), sourceAlbumId},
            {QStringLiteral("target_album_id"), targetAlbumId}};
}

QJsonObject MediaArchiveRequest::toJson() const {
    QJsonObject json{{QStringLiteral("ids"), idArray(ids)}, {QStringLiteral("archived"), archived}};
    putFamily(json, familyId);
    return json;
}

QJsonObject MediaStackRequest::toJson() const {
    QJsonObject json{{QStringLiteral("ids"), idArray(ids)}};
    putFamily(json, familyId);
    return json;
}

QJsonObject MediaUnstackRequest::toJson() const {
    QJsonObject json{{QStringLiteral("stack_id"), stackId}};
    putFamily(json, familyId);
    return json;
}

QJsonObject MediaSetPrimaryRequest::toJson() const {
    QJsonObject json{{QStringLiteral("member_id"), memberId}};
    putFamily(json, familyId);
    return json;
}

QJsonObject MediaBatchRequest::toJson() const {
    return {{QStringLiteral("ids"), idArray(ids)}, {QStringLiteral("ops"), ops}};
}

QJsonObject MediaDeleteRequest::toJson() const {
    return {{QStringLiteral("ids"), idArray(ids)}, {QStringLiteral("expand_stacks"), expandStacks}};
}

QJsonObject MediaPurgeRequest::toJson() const {
    return {{QStringLiteral("ids"), idArray(ids)}};
}

QJsonObject QuarantineRestoreRequest::toJson() const {
    // Without a since value the body is an empty object, {}, and not an absent body.
    QJsonObject json;
    if (since)
        json.insert(QStringLiteral("since"), *since);
    return json;
}

MoveCopyItemResult MoveCopyItemResult::fromJson(const QJsonObject& json) {
    MoveCopyItemResult r;
    r.mediaId = reqInt(json, QStringLiteral("media_id"));
    // An item without a status counts as failed, so that an incomplete answer is never taken for a
    // success.
    r.status = optString(json, QStringLiteral("status")).value_or(QStringLiteral("error"));
    r.reason = optString(json, QStringLiteral("reason"));
    return r;
}

// The key of the count is a parameter because copy and move name it differently. The count is read
// on its own and not compared with the number of results.
BetweenAlbumsResponse BetweenAlbumsResponse::fromJson(const QJsonObject& json, const QString& countKey) {
    BetweenAlbumsResponse r;
    const QJsonArray results = optArray(json, QStringLiteral("results"));
    for (qsizetype i = 0; i < results.size(); ++i)
        r.results.append(MoveCopyItemResult::fromJson(objectAt(results, i)));
    r.count = intOr(json, countKey, 0);
    // Each album is set only if the answer includes it, so callers must check both before use.
    if (const auto album = optObject(json, QStringLiteral("source_album")))
        r.sourceAlbum = Album::fromJson(*album);
    if (const auto album = optObject(json, QStringLiteral("target_album")))
        r.targetAlbum = Album::fromJson(*album);
    return r;
}

MediaBatchResponse MediaBatchResponse::fromJson(const QJsonObject& json) {
    MediaBatchResponse r;
    r.files = num(json, "files");
    const QJsonArray applied = optArray(json, QStringLiteral("applied"));
    for (const QJsonValue& v : applied) {
        // One entry of another kind rejects the whole answer; without this test toString would
        // turn it into an empty string unnoticed.
        if (!v.isString())
            throw DecodeError(QStringLiteral("\"applied\": expected texts"));
        r.applied.append(v.toString());
    }
    return r;
}

MediaStackResponse MediaStackResponse::fromJson(const QJsonObject& json) {
    // Positional: stack id first, then count. Both are integers, so the compiler would not notice
    // a swap.
    return {num(json, "stack_id"), num(json, "count")};
}

MediaUnstackResponse MediaUnstackResponse::fromJson(const QJsonObject& json) {
    return {num(json, "unstacked")};
}

EditVersionItemResponse EditVersionItemResponse::fromJson(const QJsonObject& json) {
    EditVersionItemResponse r;
    r.versionNo = reqInt(json, QStringLiteral("version_no"));
    // Optional, unlike the version number: a version may come without an edit id, and such a
    // version has none to pass to deleteEditVersion.
    r.editId = optInt(json, QStringLiteral("edit_id"));
    r.width = num(json, "width");
    r.height = num(json, "height");
    r.fileSize = num(json, "file_size");
    r.createdAt = num(json, "created_at");
    r.isActive = flag(json, QStringLiteral("is_active"));
    // A missing thumbnail address becomes an empty string, as this field is not an optional.
    r.thumbUrl = optString(json, QStringLiteral("thumb_url")).value_or(QString());
    return r;
}

EditVersionEntity EditVersionItemResponse::toEntity() const {
    // The server's value is in seconds and Qt expects milliseconds, hence the factor: 1700000000
    // becomes 1700000000000. It is read as UTC and then shifted to the local zone, which changes
    // the displayed clock time but not the moment.
    const QDateTime created =
        QDateTime::fromMSecsSinceEpoch(createdAt * 1000, QTimeZone::utc()).toLocalTime();
    return {versionNo, editId, width, height, fileSize, created, isActive, thumbUrl};
}

// Keeps the versions in the order the server sent them; nothing is sorted here.
EditVersionsEntity EditVersionsResponse::toEntity() const {
    QList<EditVersionEntity> items;
    for (const auto& item : versions)
        items.append(item.toEntity());
    return EditVersionsEntity(std::move(items));
}

EditVersionsResponse EditVersionsResponse::fromJson(const QJsonObject& json) {
    EditVersionsResponse r;
    // The file id and the active version are required here, whereas the list of versions may be
    // empty.
    r.mediaFileId = reqInt(json, QStringLiteral("media_file_id"));
    r.activeVersion = reqInt(json, QStringLiteral("active_version"));
    const QJsonArray versions = optArray(json, QStringLiteral("versions"));
    for (qsizetype i = 0; i < versions.size(); ++i)
        r.versions.append(EditVersionItemResponse::fromJson(objectAt(versions, i)));
    return r;
}

EditMutationResponse EditMutationResponse::fromJson(const QJsonObject& json) {
    // Success is a field of the body, so a decoded answer alone does not prove that the change
    // took place; callers have to look at the flag.
    return {flag(json, QStringLiteral("success")), num(json, "active_version")};
}

MediaTrashResponse MediaTrashResponse::fromJson(const QJsonObject& json) {
    MediaTrashResponse r;
    // The total is stored as reported and is independent of how many files this page holds.
    r.total = num(json, "total");
    r.limit = num(json, "limit");
    r.offset = num(json, "offset");
    r.retentionDays = num(json, "retention_days");
    r.autoPurgeEnabled = flag(json, QStringLiteral("auto_purge_enabled"));
    const QJsonArray files = optArray(json, QStringLiteral("files"));
    for (qsizetype i = 0; i < files.size(); ++i)
        r.files.append(MediaFile::fromJson(objectAt(files, i)));
    return r;
}

// Copies the server's verdict and figures as they are: canRestore is not recomputed from the byte
// counts. Since missing numbers become 0, look at unlimited before reading a quota of 0 as no
// space.
QuarantineRestoreCheckResponse QuarantineRestoreCheckResponse::fromJson(const QJsonObject& json) {
    QuarantineRestoreCheckResponse r;
    r.canRestore = flag(json, QStringLiteral("can_restore"));
    r.files = num(json, "files");
    r.restoreBytes = num(json, "restore_bytes");
    r.usedBytes = num(json, "used_bytes");
    r.quotaBytes = num(json, "quota_bytes");
    r.availableBytes = num(json, "available_bytes");
    r.unlimited = flag(json, QStringLiteral("unlimited"));
    return r;
}
