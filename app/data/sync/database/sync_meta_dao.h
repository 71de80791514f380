#pragma once

#include "core/services/clock.h"
#include "data/sync/database/app_database.h"
#include "data/sync/database/sync_records.h"

// The lifetime totals of the backup: the single row (id 0) of sync_meta, created on first use.
class SyncMetaDao {
public:
    explicit SyncMetaDao(std::shared_ptr<AppDatabase> db, std::shared_ptr<IClock> clock = SystemClock::shared());

    QCoro::Task<SyncMetaRow> readRow();
    // One more completed (or duplicate) upload of this size, stamped now.
    QCoro::Task<void> recordCompletion(qint64 sizeBytes);
    // Row 0 now and after every committed change of sync_meta (a missing row is created first, and that
    // creation is itself a change, so the row then arrives twice).
    std::shared_ptr<DatabaseWatch> watch(std::function<void(const SyncMetaRow&)> onData,
                                         std::function<void(const QString&)> onError = {});

private:
    QCoro::Task<std::optional<SyncMetaRow>> readIfPresent();

    std::shared_ptr<AppDatabase> m_db;
    std::shared_ptr<IClock> m_clock;
};
