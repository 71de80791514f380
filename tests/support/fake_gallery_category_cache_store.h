/*
 * Holds category rows in a public list that a test can fill and inspect directly. Reads return a
 * sorted copy and leave the list in its own order, while a replacement checks all its rows before
 * touching the list.
 */
#pragma once

#include "domain/global_gallery/gallery_category_cache_store.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>
#include <vector>

// The category table in memory: a repeated id fails the replacement and keeps the old rows, as the
// database's transaction does.
class FakeGalleryCategoryCacheStore : public IGalleryCategoryCacheStore {
public:
    QList<GalleryCategoryCacheRow> rows;
    bool failReads = false;
    // Counts attempts, including those refused for a repeated id.
    int replaceCalls = 0;

    QCoro::Task<QList<GalleryCategoryCacheRow>> getAll() override {
        if (failReads)
            throw std::runtime_error("database unavailable");
        co_return sortedRows();
    }

    QList<GalleryCategoryCacheRow> sortedRows() const {
        std::vector<GalleryCategoryCacheRow> sorted(rows.cbegin(), rows.cend());
        // Stable, so rows with equal sortOrder keep their order from the list.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.sortOrder < b.sortOrder; });
        return QList<GalleryCategoryCacheRow>(sorted.cbegin(), sorted.cend());
    }

    QCoro::Task<void> replaceAll(QList<GalleryCategoryCacheRow> newRows) override {
        ++replaceCalls;
        QSet<qint64> ids;
        // With ids 4, 7, 4 the third row throws, before the assignment below is reached.
        for (const auto& row : newRows) {
            if (ids.contains(row.id))
                throw std::runtime_error("UNIQUE constraint failed: gallery_categories.id");
            ids.insert(row.id);
        }
        rows = std::move(newRows);
        co_return;
    }
};
