/*
 * Translates between SQL rows, C++ records and partial writes for the tables of the sync database.
 * Small overloads convert one value at a time to text, to a hash or to an SQL value, with a
 * template for optionals on top of each set, and the records build their methods from these.
 * Reading goes by column name through SqlRow, while a companion lists only the slots that are set,
 * so a statement can name just those columns. The column names are repeated in the reading and
 * writing methods and have to be changed together.
 */
#include "data/sync/database/sync_records.h"

#include <QStringList>

namespace {

QString text(const QString& v) { return v; }
QString text(qint64 v) { return QString::number(v); }
QString text(const QDateTime& v) { return v.toString(Qt::ISODate); }
QString text(UploadStatus v) { return QString::number(int(v)); }
// The plain overloads must stand above this template: for a built-in type such as qint64 the call
// inside finds only what was declared earlier. The same holds for hashOf and sqlValue.
template <typename T> QString text(const std::optional<T>& v) { return v ? text(*v) : QStringLiteral("null"); }

// Hashes the instant, not the time zone, so date-times that compare equal in different zones also
// hash alike.
size_t hashOf(const QDateTime& v, size_t seed) { return qHash(v.toMSecsSinceEpoch(), seed); }
size_t hashOf(const QString& v, size_t seed) { return qHash(v, seed); }
size_t hashOf(qint64 v, size_t seed) { return qHash(v, seed); }
size_t hashOf(UploadStatus v, size_t seed) { return qHash(int(v), seed); }
template <typename T> size_t hashOf(const std::optional<T>& v, size_t seed) {
    // Presence goes into the seed first, so an empty optional and one that holds 0 take different
    // paths.
    return v ? hashOf(*v, qHash(1, seed)) : qHash(0, seed);
}

// Carries the running hash through a chain of <<. Each result seeds the next value, so the order
// of the fields matters.
struct Hasher {
    size_t seed;
    template <typename T> Hasher& operator<<(const T& v) {
        // The old seed is mixed in once more beside its use in hashOf. The arithmetic is unsigned,
        // so overflow simply wraps.
        seed = hashOf(v, seed) ^ (seed * 31 + 0x9e3779b9);
        return *this;
    }
};

QVariant sqlValue(const QString& v) { return v; }
QVariant sqlValue(qint64 v) { return v; }
// Fractions of a second are lost: a time of 1500 ms is stored as 1 and comes back as 1000 ms, so a
// row read back can differ from the value written.
QVariant sqlValue(const QDateTime& v) { return toDbSeconds(v); }
// The number itself is stored, so renumbering UploadStatus would change the meaning of existing
// rows.
QVariant sqlValue(UploadStatus v) { return qint64(v); }
// The invalid QVariant of an empty optional is what bindValue turns into NULL.
template <typename T> QVariant sqlValue(const std::optional<T>& v) { return v ? sqlValue(*v) : QVariant(); }

// Leaves out a column whose slot is empty. When T is itself an optional there are three cases: an
// empty slot skips the column, a set slot with an empty value writes NULL, and a set slot with a
// value writes that value.
template <typename T> void put(ColumnValues& out, const char* column, const std::optional<T>& slot) {
    if (slot)
        out.append({QString::fromLatin1(column), sqlValue(*slot)});
}

} // namespace

QString UploadQueueRow::toString() const {
    // Each arg call fills the lowest markers left: %1 to %9, then %10 to %18, then %19. All values
    // pass through text() because arg with several strings fills several markers, while an
    // argument after a number would be taken as its field width.
    return QStringLiteral("UploadQueueRow(id: %1, assetId: %2, fileHash: %3, fileName: %4, sizeBytes: %5, "
                          "assetCreatedAt: %6, albumId: %7, targetContext: %8, familyId: %9, status: %10, "
                          "sessionId: %11, uploadedBytes: %12, totalChunks: %13, missingChunks: %14, "
                          "mediaFileId: %15, attempts: %16, lastError: %17, enqueuedAt: %18, updatedAt: %19)")
        .arg(text(id), text(assetId), text(fileHash), text(fileName), text(sizeBytes), text(assetCreatedAt),
             text(albumId), text(targetContext), text(familyId))
        .arg(text(status), text(sessionId), text(uploadedBytes), text(totalChunks), text(missingChunks),
             text(mediaFileId), text(attempts), text(lastError), text(enqueuedAt))
        .arg(text(updatedAt));
}

UploadQueueRow UploadQueueRow::fromSql(const SqlRow& r) {
    // Checked before the cast, so an unknown number in the file throws instead of becoming a
    // status without a name.
    const qint64 status = r.toInt(QStringLiteral("status"));
    if (!isValidUploadStatus(status))
        throw DatabaseError(QStringLiteral("upload_queue: unknown status %1").arg(status));
    UploadQueueRow row;
    // The plain readers make a NULL fail the whole row, the opt readers let it through. A column
    // absent from the result throws in both, so the query has to select all of these columns.
    row.id = r.toInt(QStringLiteral("id"));
    row.assetId = r.toText(QStringLiteral("asset_id"));
    row.fileHash = r.optText(QStringLiteral("file_hash"));
    row.fileName = r.toText(QStringLiteral("file_name"));
    row.sizeBytes = r.toInt(QStringLiteral("size_bytes"));
    row.assetCreatedAt = r.toDateTime(QStringLiteral("asset_created_at"));
    row.albumId = r.optInt(QStringLiteral("album_id"));
    row.targetContext = r.optText(QStringLiteral("target_context"));
    row.familyId = r.optInt(QStringLiteral("family_id"));
    row.status = UploadStatus(status);
    row.sessionId = r.optInt(QStringLiteral("session_id"));
    row.uploadedBytes = r.toInt(QStringLiteral("uploaded_bytes"));
    row.totalChunks = r.optInt(QStringLiteral("total_chunks"));
    row.missingChunks = r.optText(QStringLiteral("missing_chunks"));
    row.mediaFileId = r.optInt(QStringLiteral("media_file_id"));
    row.attempts = r.toInt(QStringLiteral("attempts"));
    row.lastError = r.optText(QStringLiteral("last_error"));
    row.enqueuedAt = r.toDateTime(QStringLiteral("enqueued_at"));
    row.updatedAt = r.toDateTime(QStringLiteral("updated_at"));
    return row;
}

size_t qHash(const UploadQueueRow& r, size_t seed) {
    Hasher h{seed};
    // Only fields that take part in the equality of rows may be hashed, or equal rows could land
    // in different buckets.
    h << r.id << r.assetId << r.fileHash << r.fileName << r.sizeBytes << r.assetCreatedAt << r.albumId
      << r.targetContext << r.familyId << r.status << r.sessionId << r.uploadedBytes << r.totalChunks
      << r.missingChunks << r.mediaFileId << r.attempts << r.lastError << r.enqueuedAt << r.updatedAt;
    return h.seed;
}

QString SyncMetaRow::toString() const {
    return QStringLiteral("SyncMetaRow(id: %1, lastSyncAt: %2, filesSyncedCount: %3, bytesUploaded: %4)")
        .arg(text(id), text(lastSyncAt), text(filesSyncedCount), text(bytesUploaded));
}

SyncMetaRow SyncMetaRow::fromSql(const SqlRow& r) {
    // Filled by position, so the order must follow the members of SyncMetaRow. The two totals have
    // the same type, and swapping them would still compile.
    return SyncMetaRow{r.toInt(QStringLiteral("id")), r.optDateTime(QStringLiteral("last_sync_at")),
                       r.toInt(QStringLiteral("files_synced_count")), r.toInt(QStringLiteral("bytes_uploaded"))};
}

size_t qHash(const SyncMetaRow& r, size_t seed) {
    Hasher h{seed};
    h << r.id << r.lastSyncAt << r.filesSyncedCount << r.bytesUploaded;
    return h.seed;
}

QString GalleryCategoryRow::toString() const {
    return QStringLiteral("GalleryCategoryRow(id: %1, slug: %2, name: %3, parentId: %4, fileCount: %5, "
                          "sortOrder: %6)")
        .arg(text(id), text(slug), text(name), text(parentId), text(fileCount), text(sortOrder));
}

GalleryCategoryRow GalleryCategoryRow::fromSql(const SqlRow& r) {
    // Also filled by position; slug and name are both text and could be swapped unnoticed. Only
    // parent_id may be NULL.
    return GalleryCategoryRow{r.toInt(QStringLiteral("id")),          r.toText(QStringLiteral("slug")),
                              r.toText(QStringLiteral("name")),       r.optInt(QStringLiteral("parent_id")),
                              r.toInt(QStringLiteral("file_count")), r.toInt(QStringLiteral("sort_order"))};
}

size_t qHash(const GalleryCategoryRow& r, size_t seed) {
    Hasher h{seed};
    h << r.id << r.slug << r.name << r.parentId << r.fileCount << r.sortOrder;
    return h.seed;
}

// Sets the same seven columns that missingForInsert asks for, so the result passes that check. The
// other slots stay empty and can still be filled before the write.
UploadQueueCompanion UploadQueueCompanion::insert(QString assetId, QString fileName, qint64 sizeBytes,
                                                  QDateTime assetCreatedAt, UploadStatus status, QDateTime enqueuedAt,
                                                  QDateTime updatedAt) {
    UploadQueueCompanion c;
    c.assetId = std::move(assetId);
    c.fileName = std::move(fileName);
    c.sizeBytes = sizeBytes;
    c.assetCreatedAt = std::move(assetCreatedAt);
    c.status = status;
    c.enqueuedAt = std::move(enqueuedAt);
    c.updatedAt = std::move(updatedAt);
    return c;
}

// Each name stays paired with its value, so a caller can split the list into column names and
// bound values without losing the order. With no slot set the list is empty, and no valid column
// list can be built from it.
ColumnValues UploadQueueCompanion::presentColumns() const {
    ColumnValues out;
    put(out, "id", id);
    put(out, "asset_id", assetId);
    put(out, "file_hash", fileHash);
    put(out, "file_name", fileName);
    put(out, "size_bytes", sizeBytes);
    put(out, "asset_created_at", assetCreatedAt);
    put(out, "album_id", albumId);
    put(out, "target_context", targetContext);
    put(out, "family_id", familyId);
    put(out, "status", status);
    put(out, "session_id", sessionId);
    put(out, "uploaded_bytes", uploadedBytes);
    put(out, "total_chunks", totalChunks);
    put(out, "missing_chunks", missingChunks);
    put(out, "media_file_id", mediaFileId);
    put(out, "attempts", attempts);
    put(out, "last_error", lastError);
    put(out, "enqueued_at", enqueuedAt);
    put(out, "updated_at", updatedAt);
    return out;
}

// Tests whether a slot is set, not what it holds: an empty file name passes. The answers are SQL
// column names, fit for an error message.
QStringList UploadQueueCompanion::missingForInsert() const {
    QStringList missing;
    if (!assetId)
        missing << QStringLiteral("asset_id");
    if (!fileName)
        missing << QStringLiteral("file_name");
    if (!sizeBytes)
        missing << QStringLiteral("size_bytes");
    if (!assetCreatedAt)
        missing << QStringLiteral("asset_created_at");
    if (!status)
        missing << QStringLiteral("status");
    if (!enqueuedAt)
        missing << QStringLiteral("enqueued_at");
    if (!updatedAt)
        missing << QStringLiteral("updated_at");
    return missing;
}

ColumnValues SyncMetaCompanion::presentColumns() const {
    ColumnValues out;
    put(out, "id", id);
    put(out, "last_sync_at", lastSyncAt);
    put(out, "files_synced_count", filesSyncedCount);
    put(out, "bytes_uploaded", bytesUploaded);
    return out;
}

// Slots are handed on as they come, so an empty one keeps its column out of the statement. With
// slug, name and a sortOrder of 3, presentColumns lists slug, name and sort_order.
GalleryCategoriesCompanion GalleryCategoriesCompanion::insert(QString slug, QString name, Slot<qint64> id,
                                                              NullableSlot<qint64> parentId, Slot<qint64> fileCount,
                                                              Slot<qint64> sortOrder) {
    GalleryCategoriesCompanion c;
    c.id = id;
    c.slug = std::move(slug);
    c.name = std::move(name);
    c.parentId = parentId;
    c.fileCount = fileCount;
    c.sortOrder = sortOrder;
    return c;
}

ColumnValues GalleryCategoriesCompanion::presentColumns() const {
    ColumnValues out;
    put(out, "id", id);
    put(out, "slug", slug);
    put(out, "name", name);
    put(out, "parent_id", parentId);
    put(out, "file_count", fileCount);
    put(out, "sort_order", sortOrder);
    return out;
}

// file_count and sort_order may be left out here although fromSql refuses NULL in them, so the
// table has to supply a value of its own.
QStringList GalleryCategoriesCompanion::missingForInsert() const {
    QStringList missing;
    if (!slug)
        missing << QStringLiteral("slug");
    if (!name)
        missing << QStringLiteral("name");
    return missing;
}
