#include "data/sync/database/app_database.h"

#include "core/services/app_logger.h"
#include "data/sync/database/sync_database_location.h"

#include <QDir>

namespace {

const QString kCreateUploadQueue = QStringLiteral("CREATE TABLE IF NOT EXISTS upload_queue ("
                                                  "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                                  "asset_id TEXT NOT NULL UNIQUE, "
                                                  "file_hash TEXT NULL, "
                                                  "file_name TEXT NOT NULL, "
                                                  "size_bytes INTEGER NOT NULL, "
                                                  "asset_created_at INTEGER NOT NULL, "
                                                  "album_id INTEGER NULL, "
                                                  "target_context TEXT NULL, "
                                                  "family_id INTEGER NULL, "
                                                  "status INTEGER NOT NULL, "
                                                  "session_id INTEGER NULL, "
                                                  "uploaded_bytes INTEGER NOT NULL DEFAULT 0, "
                                                  "total_chunks INTEGER NULL, "
                                                  "missing_chunks TEXT NULL, "
                                                  "media_file_id INTEGER NULL, "
                                                  "attempts INTEGER NOT NULL DEFAULT 0, "
                                                  "last_error TEXT NULL, "
                                                  "enqueued_at INTEGER NOT NULL, "
                                                  "updated_at INTEGER NOT NULL)");

const QString kCreateSyncMeta = QStringLiteral("CREATE TABLE IF NOT EXISTS sync_meta ("
                                               "id INTEGER NOT NULL DEFAULT 0, "
                                               "last_sync_at INTEGER NULL, "
                                               "files_synced_count INTEGER NOT NULL DEFAULT 0, "
                                               "bytes_uploaded INTEGER NOT NULL DEFAULT 0, "
                                               "PRIMARY KEY (id))");

const QString kCreateGalleryCategories = QStringLiteral("CREATE TABLE IF NOT EXISTS gallery_categories ("
                                                        "id INTEGER NOT NULL, "
                                                        "slug TEXT NOT NULL, "
                                                        "name TEXT NOT NULL, "
                                                        "parent_id INTEGER NULL, "
                                                        "file_count INTEGER NOT NULL DEFAULT 0, "
                                                        "sort_order INTEGER NOT NULL DEFAULT 0, "
                                                        "PRIMARY KEY (id))");

// Each step checks before it changes anything, so it may run again over a file that an older build
// left half-upgraded.
void addColumnIfMissing(SqlConnection& c, const QString& table, const QString& column, const QString& type) {
    if (!c.hasColumn(table, column))
        c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type));
}

// Version 2: the category cache.
void migrateTo2(SqlConnection& c) {
    c.execute(kCreateGalleryCategories);
}

// Version 3: the destination album of an upload.
void migrateTo3(SqlConnection& c) {
    addColumnIfMissing(c, AppDatabase::kUploadQueue, QStringLiteral("album_id"),
                       QStringLiteral("INTEGER NULL"));
}

// Version 4: the destination space of an upload.
void migrateTo4(SqlConnection& c) {
    addColumnIfMissing(c, AppDatabase::kUploadQueue, QStringLiteral("target_context"),
                       QStringLiteral("TEXT NULL"));
    addColumnIfMissing(c, AppDatabase::kUploadQueue, QStringLiteral("family_id"),
                       QStringLiteral("INTEGER NULL"));
}

using Migration = void (*)(SqlConnection&);
const Migration kMigrations[] = {nullptr, nullptr, migrateTo2, migrateTo3, migrateTo4};

} // namespace

AppDatabase::AppDatabase(QString filePath, MigrationHook hook, QObject* parent)
    : QObject(parent)
    , m_core(std::make_shared<Core>()) {
    m_core->configuredPath = std::move(filePath);
    m_core->hook = std::move(hook);
    // One thread that never expires: the connection always runs on the same worker, one job at a time.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

AppDatabase::~AppDatabase() {
    m_pool.waitForDone();
}

void AppDatabase::Core::ensureOpen() {
    if (permanentError)
        throw DatabaseError(*permanentError);
    if (connection.isOpen())
        return;
    if (path.isEmpty()) {
        if (!configuredPath.isEmpty()) {
            path = configuredPath;
        } else {
            const SyncDatabasePlacement placement = SyncDatabaseLocation::resolve();
            if (!placement.note.isEmpty())
                qCInfo(lcApp).noquote() << placement.note;
            path = placement.path;
        }
    }
    try {
        connection.open(path);
        connection.select(QStringLiteral("PRAGMA journal_mode=WAL;"));
        // With the write-ahead log this stays consistent after a crash; only a power cut may lose the
        // last commits (a row marked again, a file found again by its hash), and no commit waits for
        // the disk: a backup writes several marks per file.
        connection.execute(QStringLiteral("PRAGMA synchronous=NORMAL;"));
        connection.execute(QStringLiteral("PRAGMA busy_timeout=8000;"));
        connection.execute(QStringLiteral("PRAGMA foreign_keys=ON;"));
    } catch (...) {
        // Not remembered: the next job tries to open the file again.
        connection.close();
        throw;
    }
    try {
        migrate();
    } catch (const DatabaseError& e) {
        permanentError = e;
        throw;
    } catch (const std::exception& e) {
        permanentError = DatabaseError(QString::fromUtf8(e.what()));
        throw DatabaseError(*permanentError);
    }
}

void AppDatabase::Core::migrate() {
    SqlConnection& c = connection;
    const int stored = c.userVersion();
    if (stored == kSchemaVersion)
        return;
    if (stored > kSchemaVersion) {
        // Written by a newer build: used as it is, and never marked back to an older version.
        return;
    }
    if (stored <= 0) {
        c.transaction([&] {
            c.execute(kCreateUploadQueue);
            c.execute(kCreateSyncMeta);
            c.execute(kCreateGalleryCategories);
            // A file without a version may still hold tables of an older build.
            for (int v = 2; v <= kSchemaVersion; ++v)
                kMigrations[v](c);
            if (hook)
                hook(kSchemaVersion);
            c.setUserVersion(kSchemaVersion);
        });
        return;
    }
    // One transaction per step, each with its version write: an interrupted upgrade resumes at the
    // first step that did not commit.
    for (int v = stored + 1; v <= kSchemaVersion; ++v) {
        c.transaction([&] {
            kMigrations[v](c);
            if (hook)
                hook(v);
            c.setUserVersion(v);
        });
    }
}

QCoro::Task<void> AppDatabase::clearAllTables() {
    auto task1 = run<int>([](SqlConnection& c) {
        c.transaction([&] {
            for (const QString& table : {kUploadQueue, kSyncMeta, kGalleryCategories}) {
                // The table name is one of the three constants above.
                if (c.execute(QStringLiteral("DELETE FROM %1").arg(table)) > 0)
                    c.touch(table);
            }
        });
        return 0;
    });
    co_await std::move(task1);
}

DatabaseWatch::DatabaseWatch(AppDatabase* db, QSet<QString> tables)
    : m_tables(std::move(tables)) {
    connect(db, &AppDatabase::tablesChanged, this, [this](const QSet<QString>& changed) {
        if (m_rerun && changed.intersects(m_tables))
            m_rerun();
    });
}

void DatabaseWatch::start() {
    if (m_rerun)
        m_rerun();
}
