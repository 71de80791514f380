/*
 * Converts one media file between its JSON record and the struct, using the same keys in both
 * directions. Reading goes through the StrictJson helpers, so a key that is required or has the
 * wrong kind stops the whole record with a DecodeError. Writing puts down each key even when its
 * value is absent, which lets fromJson read the output again.
 */
#include "data/global_gallery/media_file_model.h"

#include "data/global_gallery/strict_json.h"

using namespace StrictJson;

// Eight keys are required: id, file hash, file type, width, height, duration and the thumbnail and
// file URLs. The rest may be null or missing.
MediaFile MediaFile::fromJson(const QJsonObject& json) {
    MediaFile f;
    // Must be read before the URLs below, which are all built with f.id.
    f.id = reqInt(json, QStringLiteral("id"));
    f.albumId = optInt(json, QStringLiteral("album_id"));
    f.fileHash = reqString(json, QStringLiteral("file_hash"));
    f.fileType = MediaFileEntity::sharedFileType(reqString(json, QStringLiteral("file_type")));
    f.width = reqInt(json, QStringLiteral("width"));
    f.height = reqInt(json, QStringLiteral("height"));
    f.durationSec = reqInt(json, QStringLiteral("duration_sec"));
    // A missing or null date leaves the field empty, but a text that cannot be parsed throws. A
    // damaged date is therefore not mistaken for an unknown one.
    if (const auto shotAt = optString(json, QStringLiteral("shot_at"))) {
        f.shotAt = parseIsoDateTime(*shotAt);
        if (!f.shotAt)
            throw DecodeError(QStringLiteral("\"shot_at\": unreadable date"));
    }
    f.thumbUrl = MediaUrl::forRecord(reqString(json, QStringLiteral("thumb_url")), f.id);
    f.fileUrl = MediaUrl::forRecord(reqString(json, QStringLiteral("file_url")), f.id);
    f.hlsUrl = OptionalMediaUrl::forRecord(optString(json, QStringLiteral("hls_url")), f.id);
    f.clipUrl = OptionalMediaUrl::forRecord(optString(json, QStringLiteral("clip_url")), f.id);
    f.photoUrl = OptionalMediaUrl::forRecord(optString(json, QStringLiteral("photo_url")), f.id);
    // For these flags null or missing means false, while a number such as 1 throws.
    f.isFavorite = flag(json, QStringLiteral("is_favorite"));
    f.isHidden = flag(json, QStringLiteral("is_hidden"));
    f.canEdit = flag(json, QStringLiteral("can_edit"));
    f.canEditLocation = flag(json, QStringLiteral("can_edit_location"));
    f.hasEdits = flag(json, QStringLiteral("has_edits"));
    f.editCount = intOr(json, QStringLiteral("edit_count"), 0);
    f.stackId = optInt(json, QStringLiteral("stack_id"));
    // The fallback is 1, not 0 as for the edit count: a record without a stack still stands for
    // one file.
    f.stackCount = intOr(json, QStringLiteral("stack_count"), 1);
    f.isArchived = flag(json, QStringLiteral("is_archived"));
    f.publicId = optString(json, QStringLiteral("public_id"));
    f.livePairId = optInt(json, QStringLiteral("live_pair_id"));
    f.description = optString(json, QStringLiteral("description"));
    return f;
}

// Absent values are written as null instead of leaving the key out, so the object has the same 25
// keys for each file.
QJsonObject MediaFile::toJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("album_id"), nullable(albumId.toOptional()));
    o.insert(QStringLiteral("file_hash"), fileHash.text());
    o.insert(QStringLiteral("file_type"), fileType.text());
    o.insert(QStringLiteral("width"), width);
    o.insert(QStringLiteral("height"), height);
    o.insert(QStringLiteral("duration_sec"), durationSec);
    // The zone is normalised, not kept: "2024-05-01T10:00+02:00" was stored in UTC by fromJson and
    // is written as "2024-05-01T08:00:00.000Z".
    o.insert(QStringLiteral("shot_at"),
             shotAt ? QJsonValue(formatIsoDateTime(*shotAt)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("thumb_url"), thumbUrl.text());
    o.insert(QStringLiteral("file_url"), fileUrl.text());
    o.insert(QStringLiteral("hls_url"), nullable(hlsUrl.toOptional()));
    o.insert(QStringLiteral("clip_url"), nullable(clipUrl.toOptional()));
    o.insert(QStringLiteral("photo_url"), nullable(photoUrl.toOptional()));
    o.insert(QStringLiteral("is_favorite"), isFavorite);
    o.insert(QStringLiteral("is_hidden"), isHidden);
    o.insert(QStringLiteral("can_edit"), canEdit);
    o.insert(QStringLiteral("can_edit_location"), canEditLocation);
    o.insert(QStringLiteral("has_edits"), hasEdits);
    o.insert(QStringLiteral("edit_count"), editCount);
    o.insert(QStringLiteral("stack_id"), nullable(stackId.toOptional()));
    o.insert(QStringLiteral("stack_count"), stackCount);
    o.insert(QStringLiteral("is_archived"), isArchived);
    o.insert(QStringLiteral("public_id"), nullable(publicId.toOptional()));
    o.insert(QStringLiteral("live_pair_id"), nullable(livePairId.toOptional()));
    o.insert(QStringLiteral("description"), nullable(description.toOptional()));
    return o;
}
