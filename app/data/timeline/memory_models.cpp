/*
 * Converts memory and timeline payloads between JSON and domain entities. Server data comes in
 * through fromJson and goes on through toEntity, with nested files, memories and buckets converted
 * by their own types. Where a response also has toJson, it writes the keys its fromJson reads and
 * gives missing optional values as null. The mutation request differs: it leaves unset values out.
 */
#include "data/timeline/memory_models.h"

#include "data/global_gallery/strict_json.h"

#include <QJsonArray>

using namespace StrictJson;

namespace {
// Keeps the order of the files; an empty list gives an empty array, not null.
QJsonArray filesJson(const QList<MediaFile>& files) {
    QJsonArray array;
    for (const MediaFile& file : files)
        array.append(file.toJson());
    return array;
}

// Shared by the memory and the detail conversion, so both present files in the same order as the
// server sent them.
MediaFileList entitiesOf(const QList<MediaFile>& files) {
    MediaFileList list;
    list.reserve(files.size());
    for (const MediaFile& file : files)
        list.append(file.toEntity());
    return list;
}
} // namespace

Memory Memory::fromJson(const QJsonObject& json) {
    Memory m;
    // A missing id becomes 0 instead of failing the whole memory, so 0 here can mean that none was
    // sent. The year and the years ago are treated the same way.
    m.id = intOr(json, QStringLiteral("id"), 0);
    m.type = optString(json, QStringLiteral("type"));
    m.title = optString(json, QStringLiteral("title"));
    // Parsed only when a cover object is present; otherwise the field stays empty and toEntity
    // gives a null pointer.
    if (const auto cover = optObject(json, QStringLiteral("cover")))
        m.cover = MediaFile::fromJson(*cover);
    m.audioUrl = optString(json, QStringLiteral("audio_url"));
    // Stays optional, so that not sent differs from false. The two flags further down are plain
    // booleans and cannot make that difference.
    m.isDateBased = optBool(json, QStringLiteral("is_date_based"));
    m.year = intOr(json, QStringLiteral("year"), 0);
    m.yearsAgo = intOr(json, QStringLiteral("years_ago"), 0);
    m.files = optList<MediaFile>(json, QStringLiteral("files"));
    m.isUserCreated = flag(json, QStringLiteral("is_user_created"));
    m.canEdit = flag(json, QStringLiteral("can_edit"));
    return m;
}

QJsonObject Memory::toJson() const {
    // Every key is written even when its value is missing, so the object has the same shape for
    // each memory. A memory without title and cover has both as null.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("type"), nullable(type)},
            {QStringLiteral("title"), nullable(title)},
            {QStringLiteral("cover"), cover ? QJsonValue(cover->toJson()) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("audio_url"), nullable(audioUrl)},
            {QStringLiteral("is_date_based"), nullable(isDateBased)},
            {QStringLiteral("year"), year},
            {QStringLiteral("years_ago"), yearsAgo},
            {QStringLiteral("files"), filesJson(files)},
            {QStringLiteral("is_user_created"), isUserCreated},
            {QStringLiteral("can_edit"), canEdit}};
}

MemoryEntity Memory::toEntity() const {
    MemoryEntity e;
    e.id = id;
    e.type = type;
    e.title = title;
    // The entity holds the cover by pointer, so code using it must be ready for null.
    e.cover = cover ? cover->toEntity() : nullptr;
    // The name changes here from audioUrl to musicUrl. The year is not passed on; the entity gets
    // yearsAgo.
    e.musicUrl = audioUrl;
    e.dateBased = isDateBased;
    e.isUserCreated = isUserCreated;
    e.canEdit = canEdit;
    e.yearsAgo = yearsAgo;
    e.files = entitiesOf(files);
    return e;
}

MemoriesResponse MemoriesResponse::fromJson(const QJsonObject& json) {
    MemoriesResponse r;
    r.memories = optList<Memory>(json, QStringLiteral("memories"));
    // Belongs to the whole feed, not to one memory, and is 0 when the server sends none.
    r.generationVersion = intOr(json, QStringLiteral("generation_version"), 0);
    return r;
}

QJsonObject MemoriesResponse::toJson() const {
    QJsonArray array;
    for (const Memory& memory : memories)
        array.append(memory.toJson());
    return {{QStringLiteral("memories"), array}, {QStringLiteral("generation_version"), generationVersion}};
}

MemoriesFeedEntity MemoriesResponse::toEntity() const {
    MemoriesFeedEntity feed;
    feed.generationVersion = generationVersion;
    feed.memories.reserve(memories.size());
    for (const Memory& memory : memories)
        feed.memories.append(memory.toEntity());
    return feed;
}

MemoryDetailResponse MemoryDetailResponse::fromJson(const QJsonObject& json) {
    MemoryDetailResponse r;
    r.id = intOr(json, QStringLiteral("id"), 0);
    r.type = optString(json, QStringLiteral("type"));
    r.title = optString(json, QStringLiteral("title"));
    r.isUserCreated = flag(json, QStringLiteral("is_user_created"));
    // These ids are optional and not defaulted to 0, so that a missing family, cover or track
    // stays distinct from an id.
    r.familyId = optInt(json, QStringLiteral("family_id"));
    r.coverFileId = optInt(json, QStringLiteral("cover_file_id"));
    r.audioTrackId = optInt(json, QStringLiteral("audio_track_id"));
    r.files = optList<MediaFile>(json, QStringLiteral("files"));
    return r;
}

QJsonObject MemoryDetailResponse::toJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("type"), nullable(type)},
            {QStringLiteral("title"), nullable(title)},
            {QStringLiteral("is_user_created"), isUserCreated},
            {QStringLiteral("family_id"), nullable(familyId)},
            {QStringLiteral("cover_file_id"), nullable(coverFileId)},
            {QStringLiteral("audio_track_id"), nullable(audioTrackId)},
            {QStringLiteral("files"), filesJson(files)}};
}

MemoryDetailEntity MemoryDetailResponse::toEntity() const {
    // Filled by position: title, audio track, files. The id, type, family and cover file are not
    // part of the entity and have to be taken from the response itself.
    return {title, audioTrackId, entitiesOf(files)};
}

QJsonObject MemoryMutationRequest::toJson() const {
    QJsonObject o;
    // An unset title is left out of the request and not sent as null, so the server can tell that
    // nothing was said about it. The other optional fields follow the same rule.
    if (title)
        o.insert(QStringLiteral("title"), *title);
    QJsonArray ids;
    for (const qint64 id : fileIds)
        ids.append(id);
    // Written in every request, also when empty. With no title, no files and no optional ids the
    // body is just file_ids with an empty array.
    o.insert(QStringLiteral("file_ids"), ids);
    if (coverFileId)
        o.insert(QStringLiteral("cover_file_id"), *coverFileId);
    if (fromMemoryId)
        o.insert(QStringLiteral("from_memory_id"), *fromMemoryId);
    if (audioTrackId)
        o.insert(QStringLiteral("audio_track_id"), *audioTrackId);
    return o;
}

MemoryMutationResponse MemoryMutationResponse::fromJson(const QJsonObject& json) {
    // Filled by position, id first. A missing id gives 0.
    return {intOr(json, QStringLiteral("id"), 0), flag(json, QStringLiteral("deleted"))};
}

QJsonObject MemoryMutationResponse::toJson() const {
    return {{QStringLiteral("id"), id}, {QStringLiteral("deleted"), deleted}};
}

MemoryVideoStatusResponse MemoryVideoStatusResponse::fromJson(const QJsonObject& json) {
    MemoryVideoStatusResponse r;
    // A missing status is read as the text none before conversion, so memoryVideoStatusFromText
    // always receives a string.
    r.status = memoryVideoStatusFromText(optString(json, QStringLiteral("status")).value_or(QStringLiteral("none")));
    r.ready = flag(json, QStringLiteral("ready"));
    r.memoryVideoId = optInt(json, QStringLiteral("memory_video_id"));
    r.durationSec = optInt(json, QStringLiteral("duration_sec"));
    r.downloadUrl = optString(json, QStringLiteral("download_url"));
    return r;
}

TimelineBucket TimelineBucket::fromJson(const QJsonObject& json) {
    // The date is read as a required string, unlike the count, which falls back to 0: a bucket
    // without a date could not be placed on the timeline.
    return {reqString(json, QStringLiteral("date")), intOr(json, QStringLiteral("count"), 0)};
}

QJsonObject TimelineBucket::toJson() const {
    return {{QStringLiteral("date"), date}, {QStringLiteral("count"), count}};
}

TimelineBucketsResponse TimelineBucketsResponse::fromJson(const QJsonObject& json) {
    TimelineBucketsResponse r;
    // Without a granularity from the server the buckets are taken as days, and toJson then writes
    // day even though it was not received.
    r.granularity = optString(json, QStringLiteral("granularity")).value_or(QStringLiteral("day"));
    r.buckets = optList<TimelineBucket>(json, QStringLiteral("buckets"));
    return r;
}

QJsonObject TimelineBucketsResponse::toJson() const {
    QJsonArray array;
    for (const TimelineBucket& bucket : buckets)
        array.append(bucket.toJson());
    return {{QStringLiteral("granularity"), granularity}, {QStringLiteral("buckets"), array}};
}

// Returns the buckets in server order. The granularity is not in the result, so a caller that
// needs it must read it from the response.
QList<TimelineBucketEntity> TimelineBucketsResponse::toEntity() const {
    QList<TimelineBucketEntity> list;
    list.reserve(buckets.size());
    for (const TimelineBucket& bucket : buckets)
        list.append(bucket.toEntity());
    return list;
}
