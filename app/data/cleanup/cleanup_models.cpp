/*
 * Translates the clean-up review between JSON, wire records and domain entities. Answers come in
 * through the fromJson readers and leave through toEntity, which passes on a selection of the file
 * and stack fields; requests are only written. The small helpers at the top fix what an absent key
 * means, and cleanupContext keeps the space's name the same in queries and bodies.
 */
#include "data/cleanup/cleanup_models.h"

#include "data/global_gallery/strict_json.h"

#include <QJsonArray>

using namespace StrictJson;

namespace {
// An absent key reads as "", so callers cannot tell it from a text that was sent empty.
QString text(const QJsonObject& json, const char* key) {
    return optString(json, QString::fromLatin1(key)).value_or(QString());
}
// An absent number counts as 0, which suits sizes and counters but hides that the key was not
// there.
qint64 num(const QJsonObject& json, const char* key) {
    return intOr(json, QString::fromLatin1(key), 0);
}
// Body counterpart of the query items in the API client: family 7 adds "ctx": "family" and
// "family_id": 7, no family adds "ctx": "personal" alone.
void putSpace(QJsonObject& json, const std::optional<qint64>& familyId) {
    json.insert(QStringLiteral("ctx"), cleanupContext(familyId));
    if (familyId)
        json.insert(QStringLiteral("family_id"), *familyId);
}
} // namespace

QString cleanupContext(const std::optional<qint64>& familyId) {
    return familyId ? QStringLiteral("family") : QStringLiteral("personal");
}

// With a base path of "/v1/", "a/b.jpg" becomes "/v1/a/b.jpg" and "/a/b.jpg" becomes "/a/b.jpg" on
// the same host. Without the closing slash, "/v1" loses its last segment and "a/b.jpg" becomes
// "/a/b.jpg", so the slash at the end of the base matters.
QString cleanupAbsoluteUrl(const QString& address, const QUrl& base) {
    if (address.isEmpty())
        return {};
    // Returned as the original text, without a trip through QUrl that could change its encoding.
    if (address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://")))
        return address;
    QUrl root = base;
    // A base without a path resolves like one whose path is "/".
    if (root.path().isEmpty())
        root.setPath(QStringLiteral("/"));
    return root.resolved(QUrl(address)).toString();
}

CleanupFile CleanupFile::fromJson(const QJsonObject& json) {
    CleanupFile f;
    // The one field that must be present; a decision or undo refers to a file by its id.
    f.id = reqInt(json, QStringLiteral("id"));
    f.fileHash = text(json, "file_hash");
    f.fileType = optString(json, QStringLiteral("file_type")).value_or(QStringLiteral("image"));
    f.width = num(json, "width");
    f.height = num(json, "height");
    f.fileSize = num(json, "file_size");
    // No "shot_at" leaves the date unset, but one that cannot be parsed is an error and is not
    // passed off as an undated picture.
    if (const auto shot = optString(json, QStringLiteral("shot_at"))) {
        f.shotAt = parseIsoDateTime(*shot);
        if (!f.shotAt)
            throw DecodeError(QStringLiteral("\"shot_at\" is not a date"));
    }
    f.junkScore = realOr(json, QStringLiteral("junk_score"), 0);
    const QJsonArray reasons = optArray(json, QStringLiteral("reasons"));
    // The order of the reasons is kept. A single element of another kind rejects the record, while
    // an empty list is fine.
    for (const QJsonValue& reason : reasons) {
        if (!reason.isString())
            throw DecodeError(QStringLiteral("a reason is not a text"));
        f.reasons.append(reason.toString());
    }
    f.thumbUrl = text(json, "thumb_url");
    f.previewUrl = text(json, "preview_url");
    return f;
}

QJsonObject CleanupFile::toJson() const {
    QJsonArray reasonList;
    for (const QString& r : reasons)
        reasonList.append(r);
    // "shot_at" is written even without a date, as JSON null, so the set of keys is the same for
    // every file.
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("file_hash"), fileHash},
                     {QStringLiteral("file_type"), fileType},
                     {QStringLiteral("width"), width},
                     {QStringLiteral("height"), height},
                     {QStringLiteral("file_size"), fileSize},
                     {QStringLiteral("shot_at"), shotAt ? QJsonValue(formatIsoDateTime(*shotAt)) : QJsonValue()},
                     {QStringLiteral("junk_score"), junkScore},
                     {QStringLiteral("reasons"), reasonList},
                     {QStringLiteral("thumb_url"), thumbUrl},
                     {QStringLiteral("preview_url"), previewUrl}};
    return json;
}

// Hash, type, date, score, reasons and thumbnail stay behind in the wire record. The preview
// address is the one field that changes on the way.
CleanupFileEntity CleanupFile::toEntity(const QUrl& base) const {
    CleanupFileEntity e;
    e.id = id;
    e.width = width;
    e.height = height;
    e.fileSize = fileSize;
    e.previewUrl = cleanupAbsoluteUrl(previewUrl, base);
    return e;
}

CleanupStackResponse CleanupStackResponse::fromJson(const QJsonObject& json) {
    CleanupStackResponse r;
    const QJsonArray files = optArray(json, QStringLiteral("files"));
    // Keeps the server's order. An error in one file leaves the loop, so a partly read stack is
    // never returned.
    for (qsizetype i = 0; i < files.size(); ++i)
        r.files.append(CleanupFile::fromJson(objectAt(files, i)));
    r.limit = num(json, "limit");
    return r;
}

QJsonObject CleanupStackResponse::toJson() const {
    QJsonArray list;
    for (const CleanupFile& f : files)
        list.append(f.toJson());
    return {{QStringLiteral("files"), list}, {QStringLiteral("limit"), limit}};
}

// The limit is not passed on; the entity gets just the files.
CleanupStackEntity CleanupStackResponse::toEntity(const QUrl& base) const {
    CleanupStackEntity e;
    for (const CleanupFile& f : files)
        e.files.append(f.toEntity(base));
    return e;
}

// An empty object is a valid answer here and gives zero in every counter.
CleanupStatsResponse CleanupStatsResponse::fromJson(const QJsonObject& json) {
    CleanupStatsResponse r;
    r.candidatesCount = num(json, "candidates_count");
    r.candidatesBytes = num(json, "candidates_bytes");
    r.reviewedKept = num(json, "reviewed_kept");
    r.reviewedTrashed = num(json, "reviewed_trashed");
    r.potentialFreeBytes = num(json, "potential_free_bytes");
    r.quotaUsed = num(json, "quota_used");
    r.quotaTotal = num(json, "quota_total");
    return r;
}

QJsonObject CleanupStatsResponse::toJson() const {
    return {{QStringLiteral("candidates_count"), candidatesCount},
            {QStringLiteral("candidates_bytes"), candidatesBytes},
            {QStringLiteral("reviewed_kept"), reviewedKept},
            {QStringLiteral("reviewed_trashed"), reviewedTrashed},
            {QStringLiteral("potential_free_bytes"), potentialFreeBytes},
            {QStringLiteral("quota_used"), quotaUsed},
            {QStringLiteral("quota_total"), quotaTotal}};
}

CleanupStatsEntity CleanupStatsResponse::toEntity() const {
    CleanupStatsEntity e;
    e.candidatesCount = candidatesCount;
    e.candidatesBytes = candidatesBytes;
    e.reviewedKept = reviewedKept;
    e.reviewedTrashed = reviewedTrashed;
    e.potentialFreeBytes = potentialFreeBytes;
    e.quotaUsed = quotaUsed;
    e.quotaTotal = quotaTotal;
    return e;
}

QJsonObject CleanupDecideRequest::toJson() const {
    // `decision` is written as it stands, so it must already hold the wire word, not a display
    // text.
    QJsonObject json{{QStringLiteral("media_id"), mediaId}, {QStringLiteral("decision"), decision}};
    putSpace(json, familyId);
    return json;
}

QJsonObject CleanupUndoRequest::toJson() const {
    // Names no earlier decision: the media id and the space are all that the undo sends.
    QJsonObject json{{QStringLiteral("media_id"), mediaId}};
    putSpace(json, familyId);
    return json;
}

CleanupMutationResponse CleanupMutationResponse::fromJson(const QJsonObject& json) {
    CleanupMutationResponse r;
    r.success = flag(json, QStringLiteral("success"));
    // Left unset when the answer has no "stats", which keeps "no figures sent" apart from figures
    // that are all zero.
    if (const auto stats = optObject(json, QStringLiteral("stats")))
        r.stats = CleanupStatsResponse::fromJson(*stats);
    return r;
}

QJsonObject CleanupMutationResponse::toJson() const {
    QJsonObject json{{QStringLiteral("success"), success}};
    // The key is left out instead of written as null, matching how the reader treats absent
    // figures.
    if (stats)
        json.insert(QStringLiteral("stats"), stats->toJson());
    return json;
}
