// Where the sync database lives: the data folder, and the one move of a database that an older build
// left in the user's Documents folder (with rows still in its write-ahead log).
#include "await_or_throw.h"

#include "data/sync/database/app_database.h"
#include "data/sync/database/sync_database_location.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// The first entry is empty, so joining each suffix to a base name yields the main database file,
// its write-ahead log and its shared-memory index. Loops over this list treat the three as one
// database.
const QStringList kSuffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};

// A plain SQLite connection that bypasses AppDatabase, so a test can prepare or read a file
// without the application's schema or placement rules taking part. It owns the handle and closes
// it when it goes out of scope, which several tests time on purpose.
class RawDb {
public:
    explicit RawDb(const QString& path) { sqlite3_open(QFile::encodeName(path).constData(), &m_db); }
    ~RawDb() { sqlite3_close(m_db); }
    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Returns the first column of the first row, or -1 when there is no row. A missing table also
    // gives -1, because the failed prepare leaves a null statement that cannot step to a row; a
    // lost database therefore never looks like a count of 0.
    qint64 scalar(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        qint64 value = -1;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

// A database as the current release leaves it in Documents after a crash: its schema made by the
// application, ten queued rows and a total of 42 that live only in the write-ahead log.
void makeReleaseDatabase(const QString& folder, const QString& workFolder) {
    QVERIFY(QDir().mkpath(folder));
    const QString work = QDir(workFolder).filePath(AppDatabase::kFileName);
    {
        // The inner scope ends the application's connection before the raw one opens, so the
        // writer below is the only connection that decides when the log is folded back into the
        // main file.
        AppDatabase db(work);
        awaitOrThrow(db.run<int>([](SqlConnection& c) {
            for (int i = 0; i < 10; ++i)
                c.execute(QStringLiteral("INSERT INTO upload_queue (asset_id, file_name, size_bytes, "
                                         "asset_created_at, status, enqueued_at, updated_at) "
                                         "VALUES (?, 'f.jpg', 1, 0, 0, 0, 0)"),
                          {QStringLiteral("/pics/%1.jpg").arg(i)});
            return 0;
        }));
    }
    RawDb writer(work);
    // With automatic checkpoints off, the insert that follows stays in the log instead of being
    // copied into the main file. The value 42 can then be read later only if the log travelled
    // along with the database.
    QVERIFY(writer.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"));
    QVERIFY(writer.exec("INSERT INTO sync_meta (id, files_synced_count) VALUES (0, 42)"));
    // Copied while the writer is open: the log still holds the last write.
    QVERIFY(QFileInfo(work + QStringLiteral("-wal")).size() > 0);
    // This has to happen before the writer is destroyed: closing the last connection normally
    // checkpoints the log and deletes it, and there would be no "-wal" file to copy.
    for (const QString& suffix : kSuffixes)
        QVERIFY(QFile::copy(work + suffix, QDir(folder).filePath(AppDatabase::kFileName + suffix)));
}

mode_t modeOf(const QString& path) {
    // Zeroed first, so a path that cannot be read gives mode 0 and not leftover memory.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

} // namespace

// Covers placement at two levels: the first test opens AppDatabase with its default path, the
// second hands SyncDatabaseLocation::resolve explicit folders so that each situation can be staged
// in a temporary directory.
class TestSyncDatabaseLocation : public QObject {
    Q_OBJECT
private slots:
    // The application's own database, with no path given: it opens in the data folder, and the one
    // the older build left in Documents arrives there with every row, including the log's.
    void releaseDatabaseMovesFromDocumentsWithItsRows() {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Quillane");
        QVERIFY2(qEnvironmentVariableIsSet("XDG_DATA_HOME"), "the suite runs with a data folder of its own");
        QTemporaryDir work;
        makeReleaseDatabase(documents, work.path());

        // The old database must be in Documents before this line, since constructing without a
        // path is what settles the location.
        AppDatabase db;
        const qint64 queued = awaitOrThrow(db.run<qint64>([](SqlConnection& c) {
            return c.select(QStringLiteral("SELECT COUNT(*) AS n FROM upload_queue")).first().toInt("n");
        }));
        const qint64 synced = awaitOrThrow(db.run<qint64>([](SqlConnection& c) {
            return c.select(QStringLiteral("SELECT files_synced_count AS n FROM sync_meta")).first().toInt("n");
        }));
        QCOMPARE(queued, 10);
        // The total was written after checkpoints were switched off, so 42 shows that the log
        // moved with the main file.
        QCOMPARE(synced, 42);
        QVERIFY(QFileInfo::exists(QDir(data).filePath(AppDatabase::kFileName)));
        // Octal 0700 lets the owner read, write and enter the folder and gives group and others
        // nothing.
        QCOMPARE(modeOf(data), mode_t(0700));
        // Checks that it was a move and not a copy: neither the main file nor a companion may stay
        // behind.
        for (const QString& suffix : kSuffixes)
            QVERIFY2(!QFileInfo::exists(QDir(documents).filePath(AppDatabase::kFileName + suffix)),
                     qPrintable(suffix));
    }

    void placement_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("usesNewPlace");
        QTest::addColumn<bool>("oldLeftAlone");
        QTest::addColumn<QString>("note");
        // An empty expected note is contained in every string, so this row checks the path and
        // leaves the note's text open. The third column is false because there is no old file to
        // compare.
        QTest::newRow("nothing anywhere") << "fresh" << true << false << "";
        QTest::newRow("old place only: moved") << "old" << true << false << "moved";
        QTest::newRow("both places: the new one, the old one left alone") << "both" << true << true << "left alone";
        QTest::newRow("old one in use: stays") << "held" << false << true << "in use";
        QTest::newRow("data folder unusable: the old one") << "blocked" << false << true << "cannot be used";
    }
    void placement() {
        QFETCH(QString, situation);
        QFETCH(bool, usesNewPlace);
        QFETCH(bool, oldLeftAlone);
        QFETCH(QString, note);
        QTemporaryDir root;
        const QString documents = root.filePath(QStringLiteral("Documents"));
        const QString data = root.filePath(QStringLiteral("share/Quillane"));
        QTemporaryDir work;
        if (situation != QLatin1String("fresh"))
            makeReleaseDatabase(documents, work.path());
        const QString oldPath = QDir(documents).filePath(AppDatabase::kFileName);
        const QString newPath = QDir(data).filePath(AppDatabase::kFileName);
        // The database in the new place holds only the table t. It stands for one already in use
        // there, and it is why this case is left out of the row counts at the end.
        if (situation == QLatin1String("both")) {
            QVERIFY(QDir().mkpath(data));
            RawDb fresh(newPath);
            QVERIFY(fresh.exec("CREATE TABLE t (x INTEGER)"));
        } else if (situation == QLatin1String("blocked")) {
            QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("share"))));
            QFile file(data); // a file where the folder belongs
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Optional, so the connection can outlive the block that opens it, stay open across
        // resolve, and still be closed before the final counts.
        std::optional<RawDb> holder;
        if (situation == QLatin1String("held")) {
            holder.emplace(oldPath);
            // SQLite opens lazily, so a query has to run before the connection really holds the
            // file. The count of 10 also proves that the copied database is readable.
            QCOMPARE(holder->scalar("SELECT COUNT(*) FROM upload_queue"), 10);
        }
        // Taken after the situation is staged and before resolve, so the later comparison sees
        // only what resolve changed. It stays empty when there is no old file.
        QByteArray oldBytes;
        if (QFile old(oldPath); old.open(QIODevice::ReadOnly))
            oldBytes = old.readAll();

        const SyncDatabasePlacement placement = SyncDatabaseLocation::resolve(data, documents);
        QCOMPARE(placement.path, usesNewPlace ? newPath : oldPath);
        QVERIFY2(placement.note.contains(note), qPrintable(placement.note));
        if (oldLeftAlone) {
            QFile old(oldPath);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), oldBytes);
            // The byte comparison covers the main file alone; the log must be there too, or the
            // total of 42 would be lost.
            QVERIFY(QFileInfo::exists(oldPath + QStringLiteral("-wal")));
        }
        if (situation != QLatin1String("fresh") && situation != QLatin1String("both")) {
            // Moved or not, every row is where the application looks.
            holder.reset();
            // Opened at the path resolve chose, so "old" is counted in the new folder, while
            // "held" and "blocked" are counted in Documents.
            RawDb db(placement.path);
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM upload_queue"), 10);
            QCOMPARE(db.scalar("SELECT files_synced_count FROM sync_meta"), 42);
        }
    }
};

// Runs the tests under a QCoreApplication, without a display. The generated moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSyncDatabaseLocation)
#include "tst_sync_database_location.moc"
