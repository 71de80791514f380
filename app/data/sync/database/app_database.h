#pragma once

#include "core/services/local_data_reset_service.h"
#include "data/sync/database/sql_connection.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

#include <functional>
#include <memory>
#include <optional>

class DatabaseWatch;

// The local sync database "kestrine_sync.sqlite": the upload queue, the sync totals and the category
// cache. One SQLite connection lives on one worker thread of its own; callers on the interface thread
// hand it jobs and await their results. Jobs run one at a time in the order they were issued; a job
// that needs several statements to be atomic uses SqlConnection::transaction. The file is opened and
// its schema brought up to date by the first job.
class AppDatabase : public QObject, public IUserDataStore {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 4;
    static inline const QString kFileName = QStringLiteral("kestrine_sync.sqlite");
    static inline const QString kUploadQueue = QStringLiteral("upload_queue");
    static inline const QString kSyncMeta = QStringLiteral("sync_meta");
    static inline const QString kGalleryCategories = QStringLiteral("gallery_categories");

    // Called inside each upgrade's transaction after its schema change and before the version write;
    // tests throw from it to act out a crash in the middle of an upgrade.
    using MigrationHook = std::function<void(int toVersion)>;

    // filePath: the database file; empty means kFileName in the application's data folder (see
    // SyncDatabaseLocation, which also moves a database older builds kept in Documents).
    explicit AppDatabase(QString filePath = {}, MigrationHook hook = {}, QObject* parent = nullptr);
    ~AppDatabase() override;

    // Runs job on the database's worker and delivers its value (or throws its DatabaseError) on the
    // caller's thread. Tables the job touched are announced through tablesChanged after it committed.
    template <typename T> QCoro::Task<T> run(std::function<T(SqlConnection&)> job);

    // Deletes every row of every table in one transaction; the tables and the id counter stay.
    QCoro::Task<void> clearAllTables();
    QCoro::Task<void> wipeUserData() override { return clearAllTables(); }

    // A query that runs now and again after every committed write to one of its tables. The watch
    // lives as long as the returned handle.
    template <typename T>
    std::shared_ptr<DatabaseWatch> watch(QSet<QString> tables, std::function<QCoro::Task<T>()> query,
                                         std::function<void(const T&)> onData,
                                         std::function<void(const QString&)> onError);

signals:
    void tablesChanged(const QSet<QString>& tables);

private:
    template <typename T> struct Outcome {
        std::optional<T> value;
        std::optional<DatabaseError> error;
        QSet<QString> changed;
    };

    // The worker side: the connection and what opening it learned. Touched only on the worker.
    struct Core {
        QString configuredPath;
        QString path;
        MigrationHook hook;
        SqlConnection connection;
        std::optional<DatabaseError> permanentError;
        void ensureOpen();
        void migrate();
    };

    std::shared_ptr<Core> m_core;
    QThreadPool m_pool;
};

// A running watch: re-runs its query after each announced change of its tables.
class DatabaseWatch : public QObject {
    Q_OBJECT
public:
    DatabaseWatch(AppDatabase* db, QSet<QString> tables);
    void setRerun(std::function<QCoro::Task<void>()> rerun) { m_rerun = std::move(rerun); }
    void start();

private:
    QSet<QString> m_tables;
    std::function<QCoro::Task<void>()> m_rerun;
};

template <typename T> QCoro::Task<T> AppDatabase::run(std::function<T(SqlConnection&)> job) {
    std::shared_ptr<Core> core = m_core;
    QPointer<AppDatabase> self(this);
    // The future is named: GCC 12 destroys temporaries of a co_await expression twice.
    QFuture<Outcome<T>> future = QtConcurrent::run(&m_pool, [core, job = std::move(job)]() {
        Outcome<T> out;
        try {
            core->ensureOpen();
            out.value = job(core->connection);
        } catch (const DatabaseError& e) {
            out.error = e;
        } catch (const std::exception& e) {
            out.error = DatabaseError(QString::fromUtf8(e.what()));
        }
        out.changed = core->connection.takeTouched();
        return out;
    });
    Outcome<T> outcome = co_await future;
    if (!outcome.changed.isEmpty() && self)
        emit self->tablesChanged(outcome.changed);
    if (outcome.error)
        throw DatabaseError(*outcome.error);
    co_return std::move(*outcome.value);
}

// The parameters are copied into the coroutine, so a watch dropped while its query runs is harmless.
template <typename T>
QCoro::Task<void> rerunWatch(QPointer<DatabaseWatch> guard, std::function<QCoro::Task<T>()> query,
                             std::function<void(const T&)> onData,
                             std::function<void(const QString&)> onError) {
    std::optional<T> value;
    QString error;
    try {
        value = co_await query();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!guard)
        co_return;
    if (value && onData)
        onData(*value);
    else if (!value && onError)
        onError(error);
}

template <typename T>
std::shared_ptr<DatabaseWatch> AppDatabase::watch(QSet<QString> tables, std::function<QCoro::Task<T>()> query,
                                                  std::function<void(const T&)> onData,
                                                  std::function<void(const QString&)> onError) {
    auto handle = std::make_shared<DatabaseWatch>(this, std::move(tables));
    QPointer<DatabaseWatch> guard(handle.get());
    handle->setRerun(
        [guard, query, onData, onError]() { return rerunWatch<T>(guard, query, onData, onError); });
    handle->start();
    return handle;
}
