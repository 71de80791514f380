/*
 * Carries the sync tables between SQL and C++ as plain values. A row read from the database goes
 * through fromSql into one of the Row structs, which hold every column. A write starts from a
 * Companion, whose slots say which columns to touch; presentColumns turns the filled slots into
 * the pairs from which the statement is built. Rows are thus complete snapshots, while companions
 * describe changes.
 */
#pragma once

#include "data/sync/database/sql_connection.h"
#include "domain/sync/upload_status.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

// A slot of a partial update: absent, or present with a value. A nullable column's slot may be present
// with "no value", which writes NULL.
template <typename T> using Slot = std::optional<T>;
// Both levels matter when assigning: std::nullopt empties the outer optional and leaves the column
// alone, while std::optional<T>() fills the slot with "no value" and writes NULL.
template <typename T> using NullableSlot = std::optional<std::optional<T>>;

using ColumnValues = QList<QPair<QString, QVariant>>;

struct UploadQueueRow {
    qint64 id = 0;
    QString assetId;
    std::optional<QString> fileHash;
    QString fileName;
    qint64 sizeBytes = 0;
    QDateTime assetCreatedAt;
    std::optional<qint64> albumId;
    std::optional<QString> targetContext;
    std::optional<qint64> familyId;
    UploadStatus status = UploadStatus::queued;
    std::optional<qint64> sessionId;
    qint64 uploadedBytes = 0;
    std::optional<qint64> totalChunks;
    // Comma-separated chunk indices such as "0,2", written and read by the engine's encodeChunkCsv
    // and parseChunkCsv.
    std::optional<QString> missingChunks;
    std::optional<qint64> mediaFileId;
    qint64 attempts = 0;
    std::optional<QString> lastError;
    QDateTime enqueuedAt;
    // Stamped again by each updateFields call, so it tells when the row last changed, and the
    // reconcile queries measure their cut-off against it.
    QDateTime updatedAt;

    // Compares every field, timestamps included, so two reads of one row differ once updatedAt has
    // moved. Equal rows must also give equal qHash values.
    bool operator==(const UploadQueueRow&) const = default;
    QString toString() const;
    // Throws DatabaseError for a status outside 0..5.
    static UploadQueueRow fromSql(const SqlRow& row);
};
size_t qHash(const UploadQueueRow& row, size_t seed = 0);

struct SyncMetaRow {
    qint64 id = 0;
    std::optional<QDateTime> lastSyncAt;
    qint64 filesSyncedCount = 0;
    qint64 bytesUploaded = 0;

    bool operator==(const SyncMetaRow&) const = default;
    QString toString() const;
    static SyncMetaRow fromSql(const SqlRow& row);
};
size_t qHash(const SyncMetaRow& row, size_t seed = 0);

struct GalleryCategoryRow {
    qint64 id = 0;
    QString slug;
    QString name;
    std::optional<qint64> parentId;
    qint64 fileCount = 0;
    qint64 sortOrder = 0;

    bool operator==(const GalleryCategoryRow&) const = default;
    QString toString() const;
    static GalleryCategoryRow fromSql(const SqlRow& row);
};
size_t qHash(const GalleryCategoryRow& row, size_t seed = 0);

// Used for inserts and updates alike; a default-constructed one has no slot filled and so names no
// column.
struct UploadQueueCompanion {
    Slot<qint64> id;
    Slot<QString> assetId;
    NullableSlot<QString> fileHash;
    Slot<QString> fileName;
    Slot<qint64> sizeBytes;
    Slot<QDateTime> assetCreatedAt;
    NullableSlot<qint64> albumId;
    NullableSlot<QString> targetContext;
    NullableSlot<qint64> familyId;
    Slot<UploadStatus> status;
    NullableSlot<qint64> sessionId;
    Slot<qint64> uploadedBytes;
    NullableSlot<qint64> totalChunks;
    NullableSlot<QString> missingChunks;
    NullableSlot<qint64> mediaFileId;
    Slot<qint64> attempts;
    NullableSlot<QString> lastError;
    Slot<QDateTime> enqueuedAt;
    Slot<QDateTime> updatedAt;

    // Takes plain values instead of slots, so the compiler asks for each of them; nullable columns
    // can be filled in afterwards.
    static UploadQueueCompanion insert(QString assetId, QString fileName, qint64 sizeBytes, QDateTime assetCreatedAt,
                                       UploadStatus status, QDateTime enqueuedAt, QDateTime updatedAt);
    bool operator==(const UploadQueueCompanion&) const = default;
    // The present slots as (column, value) pairs in column order.
    ColumnValues presentColumns() const;
    // Names of the columns an insert must carry that this record lacks.
    QStringList missingForInsert() const;
};

struct SyncMetaCompanion {
    Slot<qint64> id;
    NullableSlot<QDateTime> lastSyncAt;
    Slot<qint64> filesSyncedCount;
    Slot<qint64> bytesUploaded;

    bool operator==(const SyncMetaCompanion&) const = default;
    ColumnValues presentColumns() const;
};

struct GalleryCategoriesCompanion {
    Slot<qint64> id;
    Slot<QString> slug;
    Slot<QString> name;
    NullableSlot<qint64> parentId;
    Slot<qint64> fileCount;
    Slot<qint64> sortOrder;

    // Only slug and name are demanded; the remaining slots default to absent, so a column is named
    // only when the caller gives it.
    static GalleryCategoriesCompanion insert(QString slug, QString name, Slot<qint64> id = {},
                                             NullableSlot<qint64> parentId = {}, Slot<qint64> fileCount = {},
                                             Slot<qint64> sortOrder = {});
    bool operator==(const GalleryCategoriesCompanion&) const = default;
    ColumnValues presentColumns() const;
    QStringList missingForInsert() const;
};
