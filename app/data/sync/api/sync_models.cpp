/*
 * Turns the JSON replies of the upload endpoints into typed records. Each fromJson checks the
 * success flag first, then fills its fields through the small typed readers at the top, so a value
 * of the wrong kind throws out of the factory and the caller never gets a half-filled record. A
 * field that is merely absent stays empty, and whoever uses the record must check for it.
 * hashCheckFromJson stands apart: its reply is a plain map without a success flag.
 */
#include "data/sync/api/sync_models.h"

#include "core/network/http_types.h"
#include "core/network/json_read.h"

#include <QJsonArray>

namespace {

// A missing key yields an undefined value, which is not a boolean either, so one check covers both
// cases. A false flag is returned, not thrown: the rest of the reply is still decoded.
bool readSuccess(const QJsonObject& json) {
    const QJsonValue v = json.value(QStringLiteral("success"));
    if (!v.isBool())
        throw DecodeError(QStringLiteral("\"success\" must be a boolean"));
    return v.toBool();
}

std::optional<qint64> readInt(const QJsonObject& json, const QString& key) {
    if (!Json::has(json, key))
        return std::nullopt;
    const QJsonValue v = json.value(key);
    // The kind is tested before the conversion, so a quoted "12" is refused whatever optInt would
    // make of it. A number that optInt cannot convert ends in the same error and is not passed off
    // as absent.
    const auto n = v.isDouble() ? Json::optInt(v) : std::nullopt;
    if (!n)
        throw DecodeError(QStringLiteral("\"%1\" must be a number").arg(key));
    return n;
}

std::optional<QString> readText(const QJsonObject& json, const QString& key) {
    if (!Json::has(json, key))
        return std::nullopt;
    const QJsonValue v = json.value(key);
    // toString() gives an empty text for other kinds, so without this check a status of 5 would
    // pass as "".
    if (!v.isString())
        throw DecodeError(QStringLiteral("\"%1\" must be a text").arg(key));
    return v.toString();
}

// Keeps three outcomes apart: true, false and not sent. A 1 or "true" is an error, since toBool()
// would quietly read it as false.
std::optional<bool> readBool(const QJsonObject& json, const QString& key) {
    if (!Json::has(json, key))
        return std::nullopt;
    const QJsonValue v = json.value(key);
    if (!v.isBool())
        throw DecodeError(QStringLiteral("\"%1\" must be a boolean").arg(key));
    return v.toBool();
}

// An empty list and an absent key differ: [] gives a list with no entries, no key gives nullopt.
// Order and duplicates stay as sent.
std::optional<QList<qint64>> readIndices(const QJsonObject& json, const QString& key) {
    if (!Json::has(json, key))
        return std::nullopt;
    const QJsonValue v = json.value(key);
    if (!v.isArray())
        throw DecodeError(QStringLiteral("\"%1\" must be a list").arg(key));
    QList<qint64> out;
    for (const QJsonValue& item : v.toArray()) {
        // One bad entry rejects the whole list. Null does not count as absent here: [0, null, 2]
        // throws at the second entry.
        const auto n = item.isDouble() ? Json::optInt(item) : std::nullopt;
        if (!n)
            throw DecodeError(QStringLiteral("\"%1\" must hold numbers only").arg(key));
        out.append(*n);
    }
    return out;
}

} // namespace

UploadResponse UploadResponse::fromJson(const QJsonObject& json) {
    UploadResponse r;
    r.success = readSuccess(json);
    r.mediaFileId = readInt(json, QStringLiteral("media_file_id"));
    r.status = readText(json, QStringLiteral("status"));
    return r;
}

CreateSessionResponse CreateSessionResponse::fromJson(const QJsonObject& json) {
    CreateSessionResponse r;
    r.success = readSuccess(json);
    // A missing flag becomes plain false here, so callers cannot tell it from one sent as false.
    r.alreadyExists = readBool(json, QStringLiteral("already_exists")).value_or(false);
    r.mediaFileId = readInt(json, QStringLiteral("media_file_id"));
    r.status = readText(json, QStringLiteral("status"));
    r.sessionId = readInt(json, QStringLiteral("session_id"));
    r.chunkSize = readInt(json, QStringLiteral("chunk_size"));
    r.totalChunks = readInt(json, QStringLiteral("total_chunks"));
    r.missingChunks = readIndices(json, QStringLiteral("missing_chunks"));
    r.expiresAt = readInt(json, QStringLiteral("expires_at"));
    return r;
}

SessionStatusResponse SessionStatusResponse::fromJson(const QJsonObject& json) {
    SessionStatusResponse r;
    r.success = readSuccess(json);
    r.sessionId = readInt(json, QStringLiteral("session_id"));
    r.status = readText(json, QStringLiteral("status"));
    r.chunkSize = readInt(json, QStringLiteral("chunk_size"));
    r.totalChunks = readInt(json, QStringLiteral("total_chunks"));
    // Both lists are taken as sent; they are not compared with each other or with totalChunks.
    r.receivedChunks = readIndices(json, QStringLiteral("received_chunks"));
    r.missingChunks = readIndices(json, QStringLiteral("missing_chunks"));
    r.expiresAt = readInt(json, QStringLiteral("expires_at"));
    return r;
}

ChunkResponse ChunkResponse::fromJson(const QJsonObject& json) {
    ChunkResponse r;
    r.success = readSuccess(json);
    r.index = readInt(json, QStringLiteral("index"));
    r.receivedCount = readInt(json, QStringLiteral("received_count"));
    r.missingChunks = readIndices(json, QStringLiteral("missing_chunks"));
    return r;
}

UploadQuotaResponse UploadQuotaResponse::fromJson(const QJsonObject& json) {
    UploadQuotaResponse r;
    r.success = readSuccess(json);
    r.context = readText(json, QStringLiteral("context"));
    r.albumId = readInt(json, QStringLiteral("album_id"));
    r.quotaBytes = readInt(json, QStringLiteral("quota_bytes"));
    r.usedBytes = readInt(json, QStringLiteral("used_bytes"));
    r.availableBytes = readInt(json, QStringLiteral("available_bytes"));
    r.incomingBytes = readInt(json, QStringLiteral("incoming_bytes"));
    // Stays optional and is not worked out from the byte counts, so a reply without it leaves the
    // answer open.
    r.fits = readBool(json, QStringLiteral("fits"));
    return r;
}

EditUploadResponse EditUploadResponse::fromJson(const QJsonObject& json) {
    EditUploadResponse r;
    r.success = readSuccess(json);
    r.mode = readText(json, QStringLiteral("mode"));
    r.editId = readInt(json, QStringLiteral("edit_id"));
    r.versionNo = readInt(json, QStringLiteral("version_no"));
    r.mediaFileId = readInt(json, QStringLiteral("media_file_id"));
    return r;
}

HashCheckResponse hashCheckFromJson(const QJsonObject& json) {
    HashCheckResponse out;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Every key counts as a fingerprint, and a null value is an error here: {"ab12":
        // "missing", "cd34": null} throws at cd34 and the ab12 entry is lost with it.
        if (!it.value().isString())
            throw DecodeError(QStringLiteral("status of %1 must be a text").arg(it.key()));
        out.insert(it.key(), it.value().toString());
    }
    return out;
}
