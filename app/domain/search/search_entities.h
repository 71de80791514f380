#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QString>

#include <optional>

// One text search of a space's media: the personal space without a family id, else that family's.
struct SearchQueryEntity {
    QString query; // already trimmed by the caller
    qint64 type = 0;
    std::optional<qint64> familyId;
    qint64 page = 1; // from 1
    qint64 pageSize = 60;
};

// One page of hits, in the server's order.
struct SearchResultEntity {
    MediaFileList files;
    qint64 pageCount = 1;
    qint64 page = 1;

    // No page follows this one.
    bool isLastPage() const { return page >= pageCount; }
};

// The number of pages of a search: the ceiling of total ÷ page size, at least 1. A page size below 1
// is replaced by the number of items the page brought.
qint64 searchPageCount(qint64 total, qint64 perPage, qint64 itemCount);
