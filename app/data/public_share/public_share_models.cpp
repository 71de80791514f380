/*
 * Reads the public link reply into records with the StrictJson helpers, filling in defaults for
 * missing values. Dates and addresses stay as sent; the repository's toEntity() converts them.
 */
#include "data/public_share/public_share_models.h"

#include "data/global_gallery/strict_json.h"

using namespace StrictJson;

PublicShareItem PublicShareItem::fromJson(const QJsonObject& json) {
    PublicShareItem item;
    item.id = intOr(json, QStringLiteral("id"), 0);
    // Called only for its check: the result is dropped, but a value of the wrong kind still fails
    // the reply.
    optString(json, QStringLiteral("public_id"));
    item.fileType = optString(json, QStringLiteral("file_type")).value_or(QStringLiteral("image"));
    item.width = intOr(json, QStringLiteral("width"), 0);
    item.height = intOr(json, QStringLiteral("height"), 0);
    item.durationSec = optDouble(json, QStringLiteral("duration_sec")).value_or(0);
    item.shotAt = optString(json, QStringLiteral("shot_at"));
    item.thumbUrl = optString(json, QStringLiteral("thumb_url"));
    item.originalUrl = optString(json, QStringLiteral("original_url"));
    return item;
}

PublicShareResponse PublicShareResponse::fromJson(const QJsonObject& json) {
    PublicShareResponse response;
    optString(json, QStringLiteral("public_id"));
    optString(json, QStringLiteral("target_type"));
    // A reply that does not mention downloads counts as not allowing them.
    response.allowDownload = optBool(json, QStringLiteral("allow_download")).value_or(false);
    optBool(json, QStringLiteral("has_password"));
    response.items = optList<PublicShareItem>(json, QStringLiteral("items"));
    return response;
}
