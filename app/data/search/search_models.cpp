/*
 * Writes the search request body, reads the answer strictly and maps the hits to the shared media
 * entity. SearchRequest::of and toJsonBytes are the way out; SearchResponse::fromJson and toEntity
 * are the way back and go through SearchItem for the single hits. Parsing throws at the first bad
 * hit, so a page arrives whole or not at all.
 */
#include "data/search/search_models.h"

#include "core/network/http_types.h"
#include "data/global_gallery/strict_json.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace StrictJson;

namespace {
// The first of two keys that is there (not missing, not null).
QString firstPresent(const QJsonObject& json, const QString& key, const QString& fallbackKey) {
    // Only the key is chosen; checking the value stays with the reader that gets it. With both
    // keys absent the fallback is returned, so a required read then fails on that one. A file_type
    // of the wrong kind is still chosen and type is not tried instead.
    const QJsonValue v = json.value(key);
    return v.isUndefined() || v.isNull() ? fallbackKey : key;
}
} // namespace

SearchRequest SearchRequest::of(const SearchQueryEntity& query) {
    return SearchRequest{query.query, query.type, query.page, query.pageSize};
}

// QJsonObject would sort its keys, so the object is joined by hand to keep the order. Page 2 of
// the text cat with type 0 gives {"q":"cat","type":0,"page":2,"per_page":60}.
QByteArray SearchRequest::toJsonBytes() const {
    QByteArrayList members;
    if (!q.isEmpty()) {
        // The text as one JSON string, escaped by the JSON writer: ["…"] without its brackets.
        const QByteArray quoted = QJsonDocument(QJsonArray{q}).toJson(QJsonDocument::Compact);
        // Compact output ends without a newline, so cutting one byte at each end removes exactly
        // the brackets: ["cat"] has 7 bytes and leaves the 5 of "cat", quotes included.
        members << QByteArrayLiteral("\"q\":") + quoted.mid(1, quoted.size() - 2);
    }
    members << QByteArrayLiteral("\"type\":") + QByteArray::number(type);
    members << QByteArrayLiteral("\"page\":") + QByteArray::number(page);
    members << QByteArrayLiteral("\"per_page\":") + QByteArray::number(perPage);
    return '{' + members.join(',') + '}';
}

SearchItem SearchItem::fromJson(const QJsonObject& json) {
    SearchItem item;
    item.id = reqInt(json, QStringLiteral("id"));
    item.fileHash = reqString(json, QStringLiteral("file_hash"));
    item.fileType = reqString(json, firstPresent(json, QStringLiteral("file_type"), QStringLiteral("type")));
    item.width = reqInt(json, QStringLiteral("width"));
    item.height = reqInt(json, QStringLiteral("height"));
    item.durationSec = optInt(json, firstPresent(json, QStringLiteral("duration_sec"), QStringLiteral("duration")));
    // A hit may lack shot_at, but text that is there must parse; otherwise a damaged date would
    // pass for a missing one.
    if (const auto shotAt = optString(json, QStringLiteral("shot_at"))) {
        item.shotAt = parseIsoDateTime(*shotAt);
        if (!item.shotAt)
            throw DecodeError(QStringLiteral("\"shot_at\": unreadable date"));
    }
    item.thumbUrl = reqString(json, QStringLiteral("thumb_url"));
    item.fileUrl = reqString(json, QStringLiteral("file_url"));
    item.hlsUrl = optString(json, QStringLiteral("hls_url"));
    item.photoUrl = optString(json, QStringLiteral("photo_url"));
    item.isFavorite = flag(json, QStringLiteral("is_favorite"));
    item.isHidden = flag(json, QStringLiteral("is_hidden"));
    item.canEdit = flag(json, QStringLiteral("can_edit"));
    item.canEditLocation = flag(json, QStringLiteral("can_edit_location"));
    item.isArchived = flag(json, QStringLiteral("is_archived"));
    item.stackId = optInt(json, QStringLiteral("stack_id"));
    item.stackCount = intOr(json, QStringLiteral("stack_count"), 1);
    item.publicId = optString(json, QStringLiteral("public_id"));
    item.livePairId = optInt(json, QStringLiteral("live_pair_id"));
    return item;
}

MediaFilePtr SearchItem::toEntity() const {
    auto f = std::make_shared<MediaFileEntity>();
    f->id = id;
    f->fileHash = fileHash;
    f->fileType = MediaFileEntity::sharedFileType(fileType);
    f->width = width;
    f->height = height;
    // After this a missing duration and a duration of 0 look the same.
    f->durationSec = durationSec.value_or(0);
    f->shotAt = shotAt;
    f->thumbUrl = MediaUrl::forRecord(thumbUrl, id);
    f->fileUrl = MediaUrl::forRecord(fileUrl, id);
    f->hlsUrl = OptionalMediaUrl::forRecord(hlsUrl, id);
    f->photoUrl = OptionalMediaUrl::forRecord(photoUrl, id);
    f->isFavorite = isFavorite;
    f->isHidden = isHidden;
    f->canEdit = canEdit;
    f->canEditLocation = canEditLocation;
    f->isArchived = isArchived;
    f->stackId = stackId;
    f->stackCount = stackCount;
    f->publicId = publicId;
    f->livePairId = livePairId;
    return f;
}

SearchResponse SearchResponse::fromJson(const QJsonObject& json) {
    SearchResponse r;
    const QJsonArray items = optArray(json, QStringLiteral("items"));
    r.items.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        r.items.append(SearchItem::fromJson(objectAt(items, i)));
    r.total = intOr(json, QStringLiteral("total"), 0);
    r.page = intOr(json, QStringLiteral("page"), 1);
    r.perPage = intOr(json, QStringLiteral("per_page"), 0);
    return r;
}

SearchResultEntity SearchResponse::toEntity() const {
    SearchResultEntity e;
    e.files.reserve(items.size());
    for (const SearchItem& item : items)
        e.files.append(item.toEntity());
    // The entity carries the number of pages, not the total; it is worked out from the total, the
    // page size and the number of hits received.
    e.pageCount = pageCount();
    e.page = page;
    return e;
}
