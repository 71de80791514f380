/*
 * Runs the SQL of the upload queue: it picks or claims the next row, writes single rows, and
 * answers counts, state maps and bulk releases. The tasks hand a lambda to AppDatabase::run and
 * await its result, with whatever the lambda needs captured by value. Writes touch the table name
 * once something has changed, and watchStatesFor watches that same name. Long lists of asset or
 * media ids are cut to idsPerStatement and the partial results are merged inside one run call.
 */
#include "data/sync/database/upload_queue_dao.h"

namespace {

const QString kTable = AppDatabase::kUploadQueue;
// Values besides the id list that a statement binds.
constexpr int kReservedVariables = 8;

// Statuses are bound as their integer value, the form in which statesFor reads them back and
// checks them.
QVariant statusValue(UploadStatus s) {
    return qint64(s);
}

// Turns an empty result into nullopt, so "no such row" is an ordinary answer; only a row that
// fromSql refuses throws.
std::optional<UploadQueueRow> firstRow(const QList<SqlRow>& rows) {
    return rows.isEmpty() ? std::nullopt
                          : std::optional<UploadQueueRow>(UploadQueueRow::fromSql(rows.first()));
}

QList<UploadQueueRow> allRows(const QList<SqlRow>& rows) {
    QList<UploadQueueRow> out;
    out.reserve(rows.size());
    for (const SqlRow& r : rows)
        out.append(UploadQueueRow::fromSql(r));
    return out;
}

// The reserve must stay at least as large as the fixed values bound next to the ids;
// forgetMediaFiles has the most with 5. With a limit of 999 variables, 991 ids go into one
// statement. The lower bound of 1 keeps the part size positive even for a tiny limit.
int idsPerStatement(const SqlConnection& c) {
    return qMax(1, c.maxVariables() - kReservedVariables);
}

template <typename T> QVariantList toVariants(const QList<T>& values) {
    QVariantList out;
    out.reserve(values.size());
    for (const T& v : values)
        out.append(QVariant::fromValue(v));
    return out;
}

// Holds three placeholders that callers must bind first and in this order: two statuses, then the
// cut-off in database seconds. The comparison is strict: with a cut-off of 1000, a row stamped 999
// matches and one stamped 1000 does not.
QString syncedFilter() {
    return QStringLiteral("status IN (?, ?) AND file_hash IS NOT NULL AND updated_at < ?");
}

} // namespace

UploadQueueDao::UploadQueueDao(std::shared_ptr<AppDatabase> db, std::shared_ptr<IClock> clock)
    : m_db(std::move(db))
    , m_clock(std::move(clock)) {}

// Only looks: the row keeps its status, so two calls in a row can give the same one. The ordering
// must stay the same as in claimNextActionable, because the engine uses this method to guess which
// row will be claimed next.
QCoro::Task<std::optional<UploadQueueRow>> UploadQueueDao::nextActionable() {
    auto task1 = m_db->run<std::optional<UploadQueueRow>>([](SqlConnection& c) {
        return firstRow(c.select(QStringLiteral("SELECT * FROM upload_queue WHERE status IN (?, ?) "
                                                "ORDER BY enqueued_at ASC, id ASC LIMIT 1"),
                                 {statusValue(UploadStatus::queued), statusValue(UploadStatus::paused)}));
    });
    co_return co_await std::move(task1);
}

QCoro::Task<std::optional<UploadQueueRow>> UploadQueueDao::claimNextActionable() {
    // Built as a companion so that status and time are encoded by presentColumns, just as
    // updateFields writes them.
    UploadQueueCompanion claim;
    claim.status = UploadStatus::uploading;
    claim.updatedAt = QDateTime::fromMSecsSinceEpoch(m_clock->nowMs());
    const ColumnValues columns = claim.presentColumns();
    auto task = m_db->run<std::optional<UploadQueueRow>>([columns](SqlConnection& c) {
        // Select, update and read-back share one transaction, so no other claim can slip in
        // between and take the same row.
        return c.transaction([&]() -> std::optional<UploadQueueRow> {
            const QList<SqlRow> next = c.select(QStringLiteral("SELECT id FROM upload_queue WHERE status IN (?, ?) "
                                                               "ORDER BY enqueued_at ASC, id ASC LIMIT 1"),
                                                {statusValue(UploadStatus::queued), statusValue(UploadStatus::paused)});
            if (next.isEmpty())
                return std::nullopt;
            const qint64 id = next.first().toInt(QStringLiteral("id"));
            QStringList assignments;
            QVariantList params;
            for (const auto& [column, value] : columns) {
                assignments << column + QStringLiteral(" = ?");
                params << value;
            }
            // The id goes last because its placeholder stands after the SET list.
            params << id;
            if (c.execute(QStringLiteral("UPDATE upload_queue SET %1 WHERE id = ?")
                              .arg(assignments.join(QStringLiteral(", "))),
                          params) > 0)
                c.touch(kTable);
            // Read again after the update, so the caller gets the row with status uploading and
            // the new updated_at, not the values from before the claim.
            return firstRow(c.select(QStringLiteral("SELECT * FROM upload_queue WHERE id = ? LIMIT 1"), {id}));
        });
    });
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<UploadQueueRow>> UploadQueueDao::getById(qint64 id) {
    auto task2 = m_db->run<std::optional<UploadQueueRow>>([id](SqlConnection& c) {
        return firstRow(c.select(QStringLiteral("SELECT * FROM upload_queue WHERE id = ? LIMIT 1"), {id}));
    });
    co_return co_await std::move(task2);
}

QCoro::Task<std::optional<UploadQueueRow>> UploadQueueDao::findByAssetId(QString assetId) {
    auto task3 = m_db->run<std::optional<UploadQueueRow>>([assetId](SqlConnection& c) {
        return firstRow(
            c.select(QStringLiteral("SELECT * FROM upload_queue WHERE asset_id = ? LIMIT 1"), {assetId}));
    });
    co_return co_await std::move(task3);
}

// The rows come in no promised order, as the statement has no ORDER BY. The list isn't split
// because there are only a handful of statuses; an empty list is answered without a query.
QCoro::Task<QList<UploadQueueRow>> UploadQueueDao::getByStatuses(QList<UploadStatus> statuses) {
    if (statuses.isEmpty())
        co_return QList<UploadQueueRow>();
    auto task4 = m_db->run<QList<UploadQueueRow>>([statuses](SqlConnection& c) {
        QVariantList params;
        for (UploadStatus s : statuses)
            params.append(statusValue(s));
        return allRows(c.select(QStringLiteral("SELECT * FROM upload_queue WHERE status IN (%1)")
                                    .arg(placeholders(params.size())),
                                params));
    });
    co_return co_await std::move(task4);
}

QCoro::Task<qint64> UploadQueueDao::updateFields(qint64 id, UploadQueueCompanion fields) {
    fields.id.reset(); // the row is chosen by id; its id never changes
    // Overwrites any time the caller has put there. It also guarantees at least one present slot,
    // so the SET list below can't be empty even for a companion with nothing else filled.
    fields.updatedAt = QDateTime::fromMSecsSinceEpoch(m_clock->nowMs());
    const ColumnValues columns = fields.presentColumns();
    auto task5 = m_db->run<qint64>([id, columns](SqlConnection& c) {
        QStringList assignments;
        QVariantList params;
        for (const auto& [column, value] : columns) {
            assignments << column +
                               QStringLiteral(" = ?"); // column names come from the record, not from data
            params << value;
        }
        params << id;
        const qint64 changed = c.execute(QStringLiteral("UPDATE upload_queue SET %1 WHERE id = ?")
                                             .arg(assignments.join(QStringLiteral(", "))),
                                         params);
        // An id that matches no row gives 0 and leaves the table untouched; callers see the
        // missing row only through this number.
        if (changed > 0)
            c.touch(kTable);
        return changed;
    });
    co_return co_await std::move(task5);
}

QCoro::Task<qint64> UploadQueueDao::insert(UploadQueueCompanion row) {
    // Checked before the database is asked, so the error names the absent columns.
    const QStringList missing = row.missingForInsert();
    if (!missing.isEmpty())
        throw DatabaseError(
            QStringLiteral("upload_queue insert lacks %1").arg(missing.join(QStringLiteral(", "))));
    // Unlike updateFields, this stores updated_at exactly as the caller gave it.
    const ColumnValues columns = row.presentColumns();
    auto task6 = m_db->run<qint64>([columns](SqlConnection& c) {
        QStringList names;
        QVariantList params;
        // Names and values are collected in one loop, so the nth placeholder belongs to the nth
        // column.
        for (const auto& [column, value] : columns) {
            names << column;
            params << value;
        }
        const qint64 id = c.insert(QStringLiteral("INSERT INTO upload_queue (%1) VALUES (%2)")
                                       .arg(names.join(QStringLiteral(", ")), placeholders(params.size())),
                                   params);
        c.touch(kTable);
        return id;
    });
    co_return co_await std::move(task6);
}

// Counts rows being sent as well as waiting ones, so a row stays pending until it is marked
// completed, duplicate, failed or otherwise leaves these three statuses.
QCoro::Task<PendingAggregate> UploadQueueDao::pendingAggregate() {
    auto task7 = m_db->run<PendingAggregate>([](SqlConnection& c) {
        // SUM over no rows is NULL in SQL; COALESCE makes it 0, so an empty queue gives three
        // zeros.
        const auto rows =
            c.select(QStringLiteral("SELECT COUNT(id) AS n, COALESCE(SUM(uploaded_bytes), 0) AS up, "
                                    "COALESCE(SUM(size_bytes), 0) AS size FROM upload_queue "
                                    "WHERE status IN (?, ?, ?)"),
                     {statusValue(UploadStatus::queued), statusValue(UploadStatus::uploading),
                      statusValue(UploadStatus::paused)});
        if (rows.isEmpty())
            return PendingAggregate{};
        const SqlRow& r = rows.first();
        return PendingAggregate{r.toInt(QStringLiteral("n")), r.toInt(QStringLiteral("up")),
                                r.toInt(QStringLiteral("size"))};
    });
    co_return co_await std::move(task7);
}

QCoro::Task<QList<UploadQueueRow>> UploadQueueDao::syncedWithHash(QDateTime cutOff) {
    // The cut-off is converted to the unit of the stored column, so the comparison happens in
    // whole seconds.
    const qint64 cut = toDbSeconds(cutOff);
    auto task8 = m_db->run<QList<UploadQueueRow>>([cut](SqlConnection& c) {
        return allRows(
            c.select(QStringLiteral("SELECT * FROM upload_queue WHERE ") + syncedFilter(),
                     {statusValue(UploadStatus::completed), statusValue(UploadStatus::duplicate), cut}));
    });
    co_return co_await std::move(task8);
}

QCoro::Task<QList<UploadQueueRow>> UploadQueueDao::syncedWithHashForAssets(QStringList assetIds,
                                                                           QDateTime cutOff) {
    if (assetIds.isEmpty())
        co_return QList<UploadQueueRow>();
    const qint64 cut = toDbSeconds(cutOff);
    auto task9 = m_db->run<QList<UploadQueueRow>>([assetIds, cut](SqlConnection& c) {
        QList<UploadQueueRow> out;
        for (const QStringList& part : splitForBinding(assetIds, idsPerStatement(c))) {
            // The fixed values come before the ids because syncedFilter stands before the asset_id
            // list in the statement.
            QVariantList params{statusValue(UploadStatus::completed), statusValue(UploadStatus::duplicate),
                                cut};
            params += toVariants(part);
            out +=
                allRows(c.select(QStringLiteral("SELECT * FROM upload_queue WHERE ") + syncedFilter() +
                                     QStringLiteral(" AND asset_id IN (%1)").arg(placeholders(part.size())),
                                 params));
        }
        return out;
    });
    co_return co_await std::move(task9);
}

// Assets without a row are simply left out of the map, so a caller must read a missing key as "not
// in the queue".
QCoro::Task<UploadStateMap> UploadQueueDao::statesFor(QStringList assetIds) {
    if (assetIds.isEmpty())
        co_return UploadStateMap();
    auto task10 = m_db->run<UploadStateMap>([assetIds](SqlConnection& c) {
        UploadStateMap out;
        for (const QStringList& part : splitForBinding(assetIds, idsPerStatement(c))) {
            const auto rows =
                c.select(QStringLiteral("SELECT asset_id, status FROM upload_queue WHERE asset_id IN (%1)")
                             .arg(placeholders(part.size())),
                         toVariants(part));
            for (const SqlRow& r : rows) {
                const qint64 status = r.toInt(QStringLiteral("status"));
                // Checked before the cast, since a number outside the enum would otherwise travel
                // on as a state no caller knows. One such row fails the whole call.
                if (!isValidUploadStatus(status))
                    throw DatabaseError(QStringLiteral("upload_queue: unknown status %1").arg(status));
                out.insert(r.toText(QStringLiteral("asset_id")), UploadStatus(status));
            }
        }
        return out;
    });
    co_return co_await std::move(task10);
}

// Delivers statesFor again and again through AppDatabase::watch. Each run reads the complete map
// for the given ids, so onData gets full states and not differences.
std::shared_ptr<DatabaseWatch>
UploadQueueDao::watchStatesFor(QStringList assetIds, std::function<void(const UploadStateMap&)> onData,
                               std::function<void(const QString&)> onError) {
    if (assetIds.isEmpty()) {
        // One empty map and the end of the stream; nothing is queried.
        auto handle = std::make_shared<DatabaseWatch>(m_db.get(), QSet<QString>());
        // Called before the function returns, so the callback must not rely on already having the
        // handle.
        if (onData)
            onData(UploadStateMap());
        return handle;
    }
    // The query owns its own DAO, sharing database and clock, so the watch doesn't depend on the
    // object it was asked from staying alive.
    auto dao = std::make_shared<UploadQueueDao>(m_db, m_clock);
    std::function<QCoro::Task<UploadStateMap>()> query = [dao, assetIds]() {
        return dao->statesFor(assetIds);
    };
    return m_db->watch<UploadStateMap>({kTable}, std::move(query), std::move(onData), std::move(onError));
}

// Does in bulk what the engine's release does for one row. It doesn't pass through updateFields,
// so it has to stamp updated_at itself.
QCoro::Task<qint64> UploadQueueDao::forgetMediaFiles(QList<qint64> mediaFileIds) {
    if (mediaFileIds.isEmpty())
        co_return 0;
    const qint64 now = toDbSeconds(QDateTime::fromMSecsSinceEpoch(m_clock->nowMs()));
    auto task11 = m_db->run<qint64>([mediaFileIds, now](SqlConnection& c) {
        // A long list takes several statements; one transaction keeps the release all-or-nothing.
        return c.transaction([&] {
            qint64 changed = 0;
            for (const QList<qint64>& part : splitForBinding(mediaFileIds, idsPerStatement(c))) {
                // Bound in the order of the placeholders: new status, error text and time for the
                // SET part, then the two statuses a row must have, then the ids.
                QVariantList params{statusValue(UploadStatus::failed), kDeletedOnServer, now,
                                    statusValue(UploadStatus::completed),
                                    statusValue(UploadStatus::duplicate)};
                params += toVariants(part);
                // A released row no longer matches, since its status is failed and its media id
                // NULL. An id that shows up again in a later part is therefore not counted twice.
                changed += c.execute(
                    QStringLiteral("UPDATE upload_queue SET status = ?, last_error = ?, "
                                   "session_id = NULL, total_chunks = NULL, missing_chunks = NULL, "
                                   "media_file_id = NULL, uploaded_bytes = 0, attempts = 0, "
                                   "updated_at = ? WHERE status IN (?, ?) AND media_file_id IN (%1)")
                        .arg(placeholders(part.size())),
                    params);
            }
            if (changed > 0)
                c.touch(kTable);
            return changed;
        });
    });
    co_return co_await std::move(task11);
}
