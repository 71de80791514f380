#pragma once

#include "domain/search/search_entities.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The body of a search: {"q", "type", "page", "per_page"} written in that order; "q" is left out when
// the text is empty.
struct SearchRequest {
    QString q;
    qint64 type = 0;
    qint64 page = 1;
    qint64 perPage = 60;

    static SearchRequest of(const SearchQueryEntity& query);
    QByteArray toJsonBytes() const;
};

// One hit. The reader is strict: a missing required key, a value of the wrong JSON kind or a
// "shot_at" that is no date-time throws DecodeError, and with it the whole page fails.
struct SearchItem {
    qint64 id = 0;
    QString fileHash;
    QString fileType; // "file_type", else "type"
    qint64 width = 0;
    qint64 height = 0;
    std::optional<qint64> durationSec; // "duration_sec", else "duration"
    std::optional<QDateTime> shotAt;
    QString thumbUrl;
    QString fileUrl;
    std::optional<QString> hlsUrl;
    std::optional<QString> photoUrl;
    bool isFavorite = false;
    bool isHidden = false;
    bool canEdit = false;
    bool canEditLocation = false;
    bool isArchived = false;
    std::optional<qint64> stackId;
    qint64 stackCount = 1;
    std::optional<QString> publicId;
    std::optional<qint64> livePairId;

    static SearchItem fromJson(const QJsonObject& json);
    // A search hit knows no album, clip or description, and has no edits.
    MediaFilePtr toEntity() const;
};

struct SearchResponse {
    QList<SearchItem> items;
    qint64 total = 0;
    qint64 page = 1;
    qint64 perPage = 0;

    static SearchResponse fromJson(const QJsonObject& json);
    qint64 pageCount() const { return searchPageCount(total, perPage, items.size()); }
    SearchResultEntity toEntity() const;
};
