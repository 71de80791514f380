/*
 * Turns the music library's JSON answers into wire records, and track records into the domain's
 * entities. Reading goes field by field through the Json helpers, and the track list keeps its
 * order in both steps.
 */
#include "data/memory_audio/memory_audio_models.h"

#include "core/network/json_read.h"

MemoryAudioTrack MemoryAudioTrack::fromJson(const QJsonObject& json) {
    MemoryAudioTrack t;
    t.id = Json::toInt(json, QStringLiteral("id"));
    t.title = Json::toString(json, QStringLiteral("title"));
    t.url = Json::toString(json, QStringLiteral("url"));
    // Stays unset without a value, so an unknown length can be told from a length of 0.
    t.durationSec = Json::optInt(json, QStringLiteral("duration_sec"));
    t.isUserUploaded = Json::toBool(json, QStringLiteral("is_user_uploaded"));
    t.familyId = Json::optInt(json, QStringLiteral("family_id"));
    return t;
}

MemoryAudioTracksResponse MemoryAudioTracksResponse::fromJson(const QJsonObject& json) {
    MemoryAudioTracksResponse r;
    // toObject() gives an empty object for an entry of another kind, so such an entry becomes a
    // track with default values and is not skipped.
    for (const QJsonValue& item : Json::toArray(json, QStringLiteral("tracks")))
        r.tracks.append(MemoryAudioTrack::fromJson(item.toObject()));
    return r;
}

QList<MemoryAudioTrackEntity> MemoryAudioTracksResponse::toEntities() const {
    QList<MemoryAudioTrackEntity> out;
    out.reserve(tracks.size());
    for (const MemoryAudioTrack& t : tracks)
        out.append(t.toEntity());
    return out;
}

MemoryAudioUploadResponse MemoryAudioUploadResponse::fromJson(const QJsonObject& json) {
    MemoryAudioUploadResponse r;
    r.success = Json::optBool(json, QStringLiteral("success"));
    r.id = Json::toInt(json, QStringLiteral("id"));
    r.title = Json::optString(json, QStringLiteral("title"));
    return r;
}
