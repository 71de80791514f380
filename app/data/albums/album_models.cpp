/*
 * Reads the JSON answers of the album endpoints into typed records, writes requests as JSON and
 * maps records to domain entities. Data enters through the fromJson functions, which use the
 * StrictJson readers and three local helpers for text lists, flags with a chosen fallback and
 * optional nested albums. Album::fromJson is the shared reader: list elements reach it through
 * fromJsonValue, nested albums through optAlbum. The toEntity functions then pass on only the
 * fields that callers outside the data layer get to see.
 */
#include "data/albums/album_models.h"

#include "data/global_gallery/strict_json.h"

#include <QJsonArray>

using namespace StrictJson;

namespace {
// One element of another kind fails the whole list instead of being skipped: ["a", 5] throws, and
// the "a" already read is lost.
QStringList stringList(const QJsonObject& json, const QString& key) {
    QStringList list;
    for (const QJsonValue& v : optArray(json, key)) {
        if (!v.isString())
            throw DecodeError(QStringLiteral("\"%1\": expected texts only").arg(key));
        list.append(v.toString());
    }
    return list;
}

// Lets the caller choose the value for an absent or null key, for flags that must default to true.
// Any other value goes on to flag, so a value of the wrong kind is not hidden by the fallback.
bool flagOr(const QJsonObject& json, const QString& key, bool fallback) {
    const QJsonValue v = json.value(key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    return flag(json, key);
}

// Only the nested object as a whole is optional. Once it is there, the full rules of
// Album::fromJson apply, so a nested album without "id" throws instead of giving nullopt.
std::optional<Album> optAlbum(const QJsonObject& json, const QString& key) {
    const auto object = optObject(json, key);
    return object ? std::optional<Album>(Album::fromJson(*object)) : std::nullopt;
}
} // namespace

Album Album::fromJson(const QJsonObject& json) {
    Album a;
    a.id = reqInt(json, QStringLiteral("id"));
    a.name = reqString(json, QStringLiteral("name"));
    a.isDefault = flag(json, QStringLiteral("is_default"));
    a.familyId = optInt(json, QStringLiteral("family_id"));
    a.coverThumbUrls = stringList(json, QStringLiteral("cover_thumb_urls"));
    a.itemCount = intOr(json, QStringLiteral("item_count"), 0);
    a.sizeBytes = intOr(json, QStringLiteral("size_bytes"), 0);
    a.updatedAt = reqInt(json, QStringLiteral("updated_at"));
    a.createdAt = reqInt(json, QStringLiteral("created_at"));
    return a;
}

// The kind is checked first because toObject turns a non-object into an empty object; the error
// would then speak of a missing "id" and not of the wrong element.
Album Album::fromJsonValue(const QJsonValue& value) {
    if (!value.isObject())
        throw DecodeError(QStringLiteral("album: expected an object"));
    return fromJson(value.toObject());
}

QJsonObject Album::toJson() const {
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("is_default"), isDefault},
                     {QStringLiteral("cover_thumb_urls"), QJsonArray::fromStringList(coverThumbUrls)},
                     {QStringLiteral("item_count"), itemCount},
                     {QStringLiteral("size_bytes"), sizeBytes},
                     {QStringLiteral("updated_at"), updatedAt},
                     {QStringLiteral("created_at"), createdAt}};
    // The key is left out, not written as null, when the album has no family. The other keys are
    // written unconditionally.
    if (familyId)
        json.insert(QStringLiteral("family_id"), *familyId);
    return json;
}

// Neither updatedAt nor createdAt is handed on. A field added to both structs must be copied here
// too, or the entity silently keeps its default.
AlbumEntity Album::toEntity() const {
    AlbumEntity e;
    e.id = id;
    e.name = name;
    e.isDefault = isDefault;
    e.familyId = familyId;
    e.coverThumbUrls = coverThumbUrls;
    e.itemCount = itemCount;
    e.sizeBytes = sizeBytes;
    return e;
}

AlbumListResponse AlbumListResponse::fromJson(const QJsonObject& json) {
    AlbumListResponse r;
    for (const QJsonValue& v : optArray(json, QStringLiteral("albums")))
        r.albums.append(Album::fromJsonValue(v));
    // The totals come from the answer and are not counted from the list: two albums without a
    // "total_items" key give 0, not 2.
    r.totalItems = intOr(json, QStringLiteral("total_items"), 0);
    r.totalSizeBytes = intOr(json, QStringLiteral("total_size_bytes"), 0);
    return r;
}

QList<AlbumEntity> AlbumListResponse::toEntities() const {
    QList<AlbumEntity> list;
    list.reserve(albums.size());
    for (const auto& album : albums)
        list.append(album.toEntity());
    return list;
}

AlbumMediaResponse AlbumMediaResponse::fromJson(const QJsonObject& json) {
    AlbumMediaResponse r;
    const QJsonArray files = optArray(json, QStringLiteral("files"));
    for (qsizetype i = 0; i < files.size(); ++i)
        r.files.append(MediaFile::fromJson(objectAt(files, i)));
    // A missing page number reads as 1, the first page, while the counts fall back to 0.
    r.page = intOr(json, QStringLiteral("page"), 1);
    r.perPage = intOr(json, QStringLiteral("per_page"), 0);
    r.hasMore = flag(json, QStringLiteral("has_more"));
    r.itemCount = intOr(json, QStringLiteral("item_count"), 0);
    r.dateFrom = optString(json, QStringLiteral("date_from"));
    r.dateTo = optString(json, QStringLiteral("date_to"));
    return r;
}

// perPage and itemCount stay behind in the record; paging code above this layer has page and
// hasMore to go by.
AlbumMediaEntity AlbumMediaResponse::toEntity() const {
    AlbumMediaEntity e;
    for (const auto& file : files)
        e.files.append(file.toEntity());
    e.page = page;
    e.hasMore = hasMore;
    // An unreadable date gives no date; it never fails the page.
    if (dateFrom)
        e.dateFrom = parseIsoDateTime(*dateFrom);
    if (dateTo)
        e.dateTo = parseIsoDateTime(*dateTo);
    return e;
}

// Ids are sent as they come, without removing duplicates, and "expand_stacks" is written even when
// false, so the request states its choice openly.
QJsonObject DeleteAlbumMediaRequest::toJson() const {
    QJsonArray ids;
    for (qint64 id : mediaIds)
        ids.append(id);
    return {{QStringLiteral("media_ids"), ids}, {QStringLiteral("expand_stacks"), expandStacks}};
}

QJsonObject AlbumTransferRequest::toJson() const {
    QJsonObject json;
    if (familyId)
        json.insert(QStringLiteral("family_id"), *familyId);
    return json;
}

DeleteAlbumMediaResponse DeleteAlbumMediaResponse::fromJson(const QJsonObject& json) {
    DeleteAlbumMediaResponse r;
    r.albumId = intOr(json, QStringLiteral("album_id"), 0);
    r.files = intOr(json, QStringLiteral("files"), 0);
    r.applied = stringList(json, QStringLiteral("applied"));
    // An answer without the album still reads well; callers must test the optional before using
    // it.
    r.album = optAlbum(json, QStringLiteral("album"));
    return r;
}

AlbumLocationResponse AlbumLocationResponse::fromJson(const QJsonObject& json) {
    AlbumLocationResponse r;
    r.updated = intOr(json, QStringLiteral("updated"), 0);
    if (const auto location = optObject(json, QStringLiteral("location")))
        r.location = MediaLocationResponse::fromJson(*location);
    return r;
}

AlbumCopyPlanResponse AlbumCopyPlanResponse::fromJson(const QJsonObject& json) {
    AlbumCopyPlanResponse r;
    r.exists = flag(json, QStringLiteral("exists"));
    r.newFiles = intOr(json, QStringLiteral("new_files"), 0);
    r.alreadyPresent = intOr(json, QStringLiteral("already_present"), 0);
    r.sourceTotal = intOr(json, QStringLiteral("source_total"), 0);
    // A missing "fits_quota" counts as true, so an answer that says nothing about the quota does
    // not look like a full one.
    r.fitsQuota = flagOr(json, QStringLiteral("fits_quota"), true);
    return r;
}

AlbumTransferItemResult AlbumTransferItemResult::fromJson(const QJsonObject& json) {
    AlbumTransferItemResult r;
    r.mediaId = reqInt(json, QStringLiteral("media_id"));
    // A result without a status counts as "error", so a gap in the answer is not taken for a
    // success. A status that is present is kept as it is, even if its text is unknown.
    r.status = optString(json, QStringLiteral("status")).value_or(QStringLiteral("error"));
    r.reason = optString(json, QStringLiteral("reason"));
    return r;
}

AlbumTransferResponse AlbumTransferResponse::fromJson(const QJsonObject& json) {
    AlbumTransferResponse r;
    r.album = optAlbum(json, QStringLiteral("album"));
    r.sourceAlbumId = optInt(json, QStringLiteral("source_album_id"));
    r.sourceAlbumDeleted = flag(json, QStringLiteral("source_album_deleted"));
    const QJsonArray results = optArray(json, QStringLiteral("results"));
    for (qsizetype i = 0; i < results.size(); ++i)
        r.results.append(AlbumTransferItemResult::fromJson(objectAt(results, i)));
    // Both counters are read from the answer and not derived from results. Either one defaults to
    // 0, so they can be added whichever kind of transfer ran.
    r.moved = intOr(json, QStringLiteral("moved"), 0);
    r.copied = intOr(json, QStringLiteral("copied"), 0);
    return r;
}
