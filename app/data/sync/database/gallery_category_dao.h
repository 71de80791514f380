#pragma once

#include "data/sync/database/app_database.h"
#include "data/sync/database/sync_records.h"

// The server gallery's last list of media categories.
class GalleryCategoryDao {
public:
    explicit GalleryCategoryDao(std::shared_ptr<AppDatabase> db);

    // Every category, in the order of the server's last list.
    QCoro::Task<QList<GalleryCategoryRow>> getAll();
    // Replaces the whole cache in one transaction; a failure keeps the previous rows.
    QCoro::Task<void> replaceAll(QList<GalleryCategoriesCompanion> rows);

private:
    std::shared_ptr<AppDatabase> m_db;
};
