/*
 * Reads the realtime JSON payloads field by field through the Json helpers and maps the token
 * answer to its domain form. Optional fields stay empty optionals in the parsed structs; toEntity
 * flattens them, so the domain sees an empty string where token, hub or topic was absent.
 */
#include "data/realtime/realtime_models.h"

#include "core/network/json_read.h"

#include <QJsonArray>

RealtimeTokenResponse RealtimeTokenResponse::fromJson(const QJsonObject& json) {
    RealtimeTokenResponse r;
    r.enabled = Json::toBool(json, QStringLiteral("enabled"), false);
    r.token = Json::optString(json, QStringLiteral("token"));
    r.hub = Json::optString(json, QStringLiteral("hub"));
    r.topic = Json::optString(json, QStringLiteral("topic"));
    r.exp = Json::optInt(json, QStringLiteral("exp"));
    return r;
}

RealtimeTokenEntity RealtimeTokenResponse::toEntity() const {
    RealtimeTokenEntity e;
    e.enabled = enabled;
    e.token = token.value_or(QString());
    e.hub = hub.value_or(QString());
    e.topic = topic.value_or(QString());
    // exp counts seconds since the epoch, so 86400 is the instant one day after it; without exp,
    // expiresAt keeps the entity's default.
    if (exp)
        e.expiresAt = QDateTime::fromSecsSinceEpoch(*exp);
    return e;
}

RealtimeProgressEvent RealtimeProgressEvent::fromJson(const QJsonObject& json) {
    RealtimeProgressEvent e;
    e.type = Json::toString(json, QStringLiteral("type"));
    e.mediaFileId = Json::toInt(json, QStringLiteral("media_file_id"));
    e.publicId = Json::optString(json, QStringLiteral("public_id"));
    e.status = Json::toString(json, QStringLiteral("status"));
    e.at = Json::optInt(json, QStringLiteral("at"));
    return e;
}

// A status counts only together with its type: failed ends a thumb but not a transcode, not_needed
// a transcode but not a thumb. Any other type is never terminal, whatever its status.
bool RealtimeProgressEvent::isTerminal() const {
    if (type == QLatin1String("thumb"))
        return status == QLatin1String("done") || status == QLatin1String("failed");
    if (type == QLatin1String("transcode"))
        return status == QLatin1String("done") || status == QLatin1String("not_needed");
    return false;
}

RealtimeAppUpdateEvent RealtimeAppUpdateEvent::fromJson(const QJsonObject& json) {
    RealtimeAppUpdateEvent e;
    e.platform = Json::toString(json, QStringLiteral("platform"));
    e.version = Json::optString(json, QStringLiteral("version"));
    e.url = Json::optString(json, QStringLiteral("url"));
    e.storeUrl = Json::optString(json, QStringLiteral("store_url"));
    return e;
}

JobsStatusResponse JobsStatusResponse::fromJson(const QJsonObject& json) {
    JobsStatusResponse r;
    for (const QJsonValue& v : Json::toArray(json, QStringLiteral("items"))) {
        const QJsonObject o = v.toObject();
        JobStatusItem item;
        item.mediaFileId = Json::toInt(o, QStringLiteral("media_file_id"));
        item.publicId = Json::optString(o, QStringLiteral("public_id"));
        // The fallback is pending, so an entry that names no status is not taken for a finished
        // one.
        item.status = Json::toString(o, QStringLiteral("status"), QStringLiteral("pending"));
        r.items << item;
    }
    return r;
}
