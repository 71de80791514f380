/*
 * Keeps the running upload totals in row 0 of sync_meta and lets callers read, increase and watch
 * them. selectRow only looks, while ensureRow also creates the row, so a plain read may write to
 * the database. Watching looks first and takes the creating path only when the row is missing.
 */
#include "data/sync/database/sync_meta_dao.h"

namespace {

std::optional<SyncMetaRow> selectRow(SqlConnection& c) {
    const auto rows = c.select(QStringLiteral("SELECT * FROM sync_meta WHERE id = ? LIMIT 1"), {qint64(0)});
    return rows.isEmpty() ? std::nullopt : std::optional<SyncMetaRow>(SyncMetaRow::fromSql(rows.first()));
}

// Row 0, created when missing. INSERT OR IGNORE keeps it single even if another caller made it first.
SyncMetaRow ensureRow(SqlConnection& c) {
    if (auto row = selectRow(c))
        return *row;
    // execute is used because its count tells whether a row was really added; only then is the
    // table touched and a change announced.
    if (c.execute(QStringLiteral("INSERT OR IGNORE INTO sync_meta (id) VALUES (?)"), {qint64(0)}) > 0)
        c.touch(AppDatabase::kSyncMeta);
    if (auto row = selectRow(c))
        return *row;
    throw DatabaseError(QStringLiteral("sync_meta: row 0 missing after insert"));
}

} // namespace

SyncMetaDao::SyncMetaDao(std::shared_ptr<AppDatabase> db, std::shared_ptr<IClock> clock)
    : m_db(std::move(db))
    , m_clock(std::move(clock)) {}

QCoro::Task<SyncMetaRow> SyncMetaDao::readRow() {
    auto task1 = m_db->run<SyncMetaRow>([](SqlConnection& c) { return ensureRow(c); });
    co_return co_await std::move(task1);
}

QCoro::Task<std::optional<SyncMetaRow>> SyncMetaDao::readIfPresent() {
    auto task2 = m_db->run<std::optional<SyncMetaRow>>([](SqlConnection& c) { return selectRow(c); });
    co_return co_await std::move(task2);
}

QCoro::Task<void> SyncMetaDao::recordCompletion(qint64 sizeBytes) {
    // The clock is read before the job is handed over, so time spent waiting for the database does
    // not shift the stamp.
    const qint64 now = toDbSeconds(QDateTime::fromMSecsSinceEpoch(m_clock->nowMs()));
    // One step of the database: the row is made when missing and counted up where it stands.
    auto task3 = m_db->run<int>([now, sizeBytes](SqlConnection& c) {
        return c.transaction([&] {
            // On a fresh table the UPDATE would match no row and the upload would go uncounted. If
            // the UPDATE throws, the new row is rolled back too.
            ensureRow(c);
            // With 4 files and 1000 bytes stored, a size of 500 leaves 5 and 1500.
            if (c.execute(QStringLiteral("UPDATE sync_meta SET last_sync_at = ?, files_synced_count = "
                                         "files_synced_count + 1, bytes_uploaded = bytes_uploaded + ? WHERE id = ?"),
                          {now, sizeBytes, qint64(0)}) > 0)
                c.touch(AppDatabase::kSyncMeta);
            return 0;
        });
    });
    co_await std::move(task3);
}

namespace {
// A row already found is answered without a second job.
QCoro::Task<SyncMetaRow> watchedRow(std::shared_ptr<SyncMetaDao> dao, std::optional<SyncMetaRow> present) {
    if (present)
        co_return *present;
    co_return co_await dao->readRow();
}
} // namespace

std::shared_ptr<DatabaseWatch> SyncMetaDao::watch(std::function<void(const SyncMetaRow&)> onData,
                                                  std::function<void(const QString&)> onError) {
    // The query holds a DAO of its own on the same database and clock, so the watch does not
    // depend on the lifetime of this object.
    auto dao = std::make_shared<SyncMetaDao>(m_db, m_clock);
    std::function<QCoro::Task<SyncMetaRow>()> query = [dao]() -> QCoro::Task<SyncMetaRow> {
        // The DAO is passed as a parameter because parameters are copied into the coroutine's
        // frame. A capture would stay in the lambda object, which may be gone when the coroutine
        // resumes.
        return [](std::shared_ptr<SyncMetaDao> d) -> QCoro::Task<SyncMetaRow> {
            std::optional<SyncMetaRow> present = co_await d->readIfPresent();
            auto task = watchedRow(d, present);
            co_return co_await std::move(task);
        }(dao);
    };
    return m_db->watch<SyncMetaRow>({AppDatabase::kSyncMeta}, std::move(query), std::move(onData),
                                    std::move(onError));
}
