#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// One row of the local category cache (table gallery_categories).
struct GalleryCategoryCacheRow {
    qint64 id = 0;
    QString slug;
    QString name;
    std::optional<qint64> parentId;
    qint64 fileCount = 0;
    qint64 sortOrder = 0;
    bool operator==(const GalleryCategoryCacheRow&) const = default;
};

// The category table as the gallery repository needs it; the sync database provides it.
class IGalleryCategoryCacheStore {
public:
    virtual ~IGalleryCategoryCacheStore() = default;
    // Every row, ascending by sortOrder; throws on a database error.
    virtual QCoro::Task<QList<GalleryCategoryCacheRow>> getAll() = 0;
    // Deletes every row and inserts the given ones in one transaction (a repeated id fails); on
    // failure the old rows stay and the error is thrown.
    virtual QCoro::Task<void> replaceAll(QList<GalleryCategoryCacheRow> rows) = 0;
};
