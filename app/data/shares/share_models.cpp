/*
 * Converts shares between JSON and the app's types in both directions. Answers are decoded into
 * wire records, which the mapper turns into entities; creation parameters become a request record
 * that writes its own JSON text. Absent fields get defaults on the way in, and unset optional
 * fields are left out on the way out.
 */
#include "data/shares/share_models.h"

#include "data/global_gallery/strict_json.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace StrictJson;

namespace {
// A non-empty text, else absent whatever the value is.
std::optional<QString> nonEmptyText(const QJsonObject& json, const QString& key) {
    // Deliberately not one of the strict readers: a number or null here must not make the whole
    // answer unreadable.
    const QJsonValue v = json.value(key);
    if (v.isString() && !v.toString().isEmpty())
        return v.toString();
    return std::nullopt;
}
} // namespace

Share Share::fromJson(const QJsonObject& json) {
    Share s;
    s.id = intOr(json, QStringLiteral("id"), 0);
    s.publicId = optString(json, QStringLiteral("public_id")).value_or(QString());
    // The fallback covers an absent value only. A present empty or unfamiliar text is kept and
    // left for the mapper to interpret.
    s.targetType = optString(json, QStringLiteral("target_type")).value_or(QStringLiteral("album"));
    s.targetId = intOr(json, QStringLiteral("target_id"), 0);
    s.hasPassword = optBool(json, QStringLiteral("has_password")).value_or(false);
    s.allowDownload = optBool(json, QStringLiteral("allow_download")).value_or(true);
    s.viewCount = intOr(json, QStringLiteral("view_count"), 0);
    s.createdAt = intOr(json, QStringLiteral("created_at"), 0);
    s.shareUrl = optString(json, QStringLiteral("share_url")).value_or(QString());
    // Stays optional, so that a share without an expiry differs from one that expires at second 0.
    s.expiresAt = optInt(json, QStringLiteral("expires_at"));
    s.title = nonEmptyText(json, QStringLiteral("title"));
    s.coverThumbUrl = nonEmptyText(json, QStringLiteral("cover_thumb_url"));
    return s;
}

SharesResponse SharesResponse::fromJson(const QJsonObject& json) {
    // One share that cannot be decoded throws out of here, so no partial list is returned.
    return {optList<Share>(json, QStringLiteral("shares"))};
}

ShareEntity ShareMapper::toEntity(const Share& share) {
    ShareEntity e;
    e.id = share.id;
    e.publicId = share.publicId;
    e.kind = shareTargetTypeFromText(share.targetType);
    e.hasPassword = share.hasPassword;
    // The wire counts seconds, not milliseconds. Without a value the entity's expiry stays unset.
    if (share.expiresAt)
        e.expiresAt = QDateTime::fromSecsSinceEpoch(*share.expiresAt).toLocalTime();
    e.allowDownload = share.allowDownload;
    e.viewCount = share.viewCount;
    e.shareUrl = share.shareUrl;
    e.title = share.title;
    e.coverThumbUrl = share.coverThumbUrl;
    return e;
}

CreateShareRequest CreateShareRequest::from(const CreateShareParams& params) {
    CreateShareRequest r;
    r.targetType = shareTargetTypeText(params.kind);
    r.targetId = params.targetId;
    // An empty password means no password, so the key is omitted and no empty text is sent.
    if (!params.password.isEmpty())
        r.password = params.password;
    // Fractions of a second are dropped: an expiry at 12:00:00.900 is sent as 12:00:00.
    if (params.expiresAt)
        r.expiresAt = params.expiresAt->toSecsSinceEpoch();
    r.allowDownload = params.allowDownload;
    r.familyId = params.familyId;
    return r;
}

namespace {
// Gives a quoted JSON string. For the text hi the array is ["hi"], 6 bytes long, and the 4 bytes
// from index 1 are "hi" with its quotes.
QByteArray textValue(const QString& text) {
    // The one-element array's writer escapes the text; its brackets are dropped.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}
// The value must already be valid JSON. The key is not escaped, so it has to be a plain literal.
QByteArray member(const char* key, const QByteArray& value) {
    return '"' + QByteArray(key) + "\":" + value;
}
} // namespace

// Members are collected first and joined at the end, so a skipped optional leaves no stray comma.
// An album with id 7 and nothing optional gives
// {"target_type":"album","target_id":7,"allow_download":true}.
QByteArray CreateShareRequest::toJsonBytes() const {
    QByteArrayList members;
    members << member("target_type", textValue(targetType));
    members << member("target_id", QByteArray::number(targetId));
    if (password)
        members << member("password", textValue(*password));
    if (expiresAt)
        members << member("expires_at", QByteArray::number(*expiresAt));
    members << member("allow_download", allowDownload ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
    if (familyId)
        members << member("family_id", QByteArray::number(*familyId));
    return '{' + members.join(',') + '}';
}
