/*
 * Runs the database and its DAOs on real SQLite files in a temporary directory. A test usually
 * takes a new path, opens it through AppDatabase, awaits DAO calls and compares the rows that come
 * back; a second, raw connection writes older schemas beforehand or reads what has been committed.
 * Opening is put off until the first statement, so an old schema has to be complete, and its raw
 * connection closed, before a DAO is used. The tests go from schema and upgrades through claiming,
 * cut-offs and releases to change notices, clearing and the caches.
 */
#include "await_or_throw.h"
#include "fakes.h"

#include "data/sync/database/app_database.h"
#include "data/sync/database/gallery_category_dao.h"
#include "data/sync/database/sync_meta_dao.h"
#include "data/sync/database/upload_queue_dao.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// A second, raw connection to the same file: builds old schemas and looks at what is committed.
class RawDb {
public:
    explicit RawDb(const QString& path) { sqlite3_open(path.toUtf8().constData(), &m_db); }
    ~RawDb() { sqlite3_close(m_db); }
    // Runs one or more statements separated by semicolons and stops at the first that fails.
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocated this text. It is copied and freed before QFAIL, because QFAIL
            // leaves the function.
            const QString message = QString::fromUtf8(error);
            sqlite3_free(error);
            QFAIL(qPrintable(message));
        }
    }
    // Gives the first column of the first row, or -1 when there is no row. SQL that cannot be
    // prepared also gives -1: the statement stays null, stepping it yields no row, and finalizing
    // a null statement does nothing.
    qint64 scalar(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        qint64 value = -1;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }
    QStringList columns(const char* table) {
        QStringList out;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_db, QByteArray("PRAGMA table_info(") + table + ")", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

// The oldest schema: sixteen queue columns, without album_id, target_context and family_id, and no
// gallery_categories table. The upgrade tests count on those sixteen when they look at the columns
// from index 16 on. It brings two rows, id 1 queued with a hash and id 2 completed without one,
// and a totals row, so the tests can tell that data survives an upgrade.
const char* kVersion1Schema =
    "CREATE TABLE upload_queue (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, asset_id TEXT NOT NULL "
    "UNIQUE, "
    "file_hash TEXT NULL, file_name TEXT NOT NULL, size_bytes INTEGER NOT NULL, asset_created_at INTEGER NOT "
    "NULL, "
    "status INTEGER NOT NULL, session_id INTEGER NULL, uploaded_bytes INTEGER NOT NULL DEFAULT 0, "
    "total_chunks INTEGER NULL, missing_chunks TEXT NULL, media_file_id INTEGER NULL, "
    "attempts INTEGER NOT NULL DEFAULT 0, last_error TEXT NULL, enqueued_at INTEGER NOT NULL, "
    "updated_at INTEGER NOT NULL);"
    "CREATE TABLE sync_meta (id INTEGER NOT NULL DEFAULT 0, last_sync_at INTEGER NULL, "
    "files_synced_count INTEGER NOT NULL DEFAULT 0, bytes_uploaded INTEGER NOT NULL DEFAULT 0, PRIMARY KEY "
    "(id));"
    "INSERT INTO upload_queue (asset_id, file_hash, file_name, size_bytes, asset_created_at, status, "
    "enqueued_at, "
    "updated_at) VALUES ('/p/a.jpg', 'aa', 'a.jpg', 10, 1000, 0, 2000, 2000), "
    "('/p/b.jpg', NULL, 'b.jpg', 20, 1001, 3, 2001, 2001);"
    "INSERT INTO sync_meta (id, files_synced_count, bytes_uploaded) VALUES (0, 1, 20);";

// A whole second. Tests that care about fractions add their own milliseconds to it.
const QDateTime kBase = QDateTime::fromSecsSinceEpoch(1'700'000'000);

// A row with the columns an insert requires. The file name is the part after the last slash, so
// "/p/a.jpg" gives "a.jpg". The size is 100 bytes, which the aggregate tests add up. The enqueued
// time is passed for both closing stamps, so a row's age is the same by either. The hash stays
// unset unless a test fills it in.
UploadQueueCompanion queued(const QString& asset, UploadStatus status = UploadStatus::queued,
                            QDateTime enqueued = kBase) {
    return UploadQueueCompanion::insert(asset, asset.section('/', -1), 100, kBase, status, enqueued,
                                        enqueued);
}

} // namespace

class TestSyncDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Goes on counting from test to test, so two calls in one run do not give the same file and no
    // test finds rows left by another.
    int m_n = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_n)); }

private slots:
    void newFileGetsSchemaAndPragmas() {
        const QString path = freshPath();
        auto db = std::make_shared<AppDatabase>(path);
        QVERIFY(!QFile::exists(path)); // nothing opened before the first statement
        // Read over the database's own connection, because busy_timeout and foreign_keys belong to
        // a connection and not to the file; a raw connection would report its own values.
        const auto pragmas = awaitOrThrow(db->run<QStringList>([](SqlConnection& c) {
            return QStringList{c.select("PRAGMA journal_mode").first().toText("journal_mode"),
                               QString::number(c.select("PRAGMA busy_timeout").first().toInt("timeout")),
                               QString::number(c.select("PRAGMA foreign_keys").first().toInt("foreign_keys")),
                               QString::number(c.userVersion())};
        }));
        QCOMPARE(pragmas, (QStringList{"wal", "8000", "1", "4"}));
        RawDb raw(path);
        // The sixteen columns of version 1 and the three added since.
        QCOMPARE(raw.columns("upload_queue").size(), 19);
        // In a new file target_context is at index 7, while in an upgraded file it comes after
        // album_id at index 17, since ALTER TABLE appends. The order of columns thus depends on a
        // file's past, and SQL on this table must name its columns.
        QCOMPARE(raw.columns("upload_queue").at(7), QStringLiteral("target_context"));
        // The totals row is not part of the schema; it is created when it is first read, as
        // syncTotals shows.
        QCOMPARE(raw.scalar("SELECT COUNT(*) FROM sync_meta"), 0);
        QCOMPARE(raw.scalar("SELECT COUNT(*) FROM gallery_categories"), 0);
    }

    void version1FileUpgradesKeepingRows() {
        const QString path = freshPath();
        {
            // The block closes the raw connection before the database opens the same file.
            RawDb raw(path);
            raw.exec(kVersion1Schema);
            // The version stored in the file tells the upgrade where to begin. A new file has 0,
            // so an old one has to be marked by hand.
            raw.exec("PRAGMA user_version = 1");
        }
        auto db = std::make_shared<AppDatabase>(path);
        UploadQueueDao dao(db);
        const auto row = awaitOrThrow(dao.findByAssetId("/p/a.jpg"));
        QVERIFY(row);
        QCOMPARE(row->fileHash, std::optional<QString>("aa"));
        QCOMPARE(row->sizeBytes, 10);
        // Rows from before the upgrade have null in the new columns, not a made-up default.
        QCOMPARE(row->albumId, std::nullopt);
        QCOMPARE(row->targetContext, std::nullopt);
        QCOMPARE(row->familyId, std::nullopt);
        // Row 2 was stored with status 3. The numbers of UploadStatus are what lies on disk, so
        // renumbering the enum would change the meaning of existing files.
        QCOMPARE(awaitOrThrow(dao.getById(2))->status, UploadStatus::completed);
        QCOMPARE(awaitOrThrow(SyncMetaDao(db).readRow()).bytesUploaded, 20);
        RawDb raw(path);
        QCOMPARE(raw.scalar("PRAGMA user_version"), 4);
        // What follows the sixteen old columns, in the order the upgrade steps add them.
        QCOMPARE(raw.columns("upload_queue").mid(16),
                 (QStringList{"album_id", "target_context", "family_id"}));
        QVERIFY(awaitOrThrow(GalleryCategoryDao(db).getAll()).isEmpty());
    }

    void version3FileGetsOnlyTheSpaceColumns() {
        const QString path = freshPath();
        {
            RawDb raw(path);
            // Version 3 is made from version 1 by adding what came between: the categories table
            // and album_id. The values 77 and 'Cats' are there to show that the upgrade leaves
            // both alone.
            raw.exec(kVersion1Schema);
            raw.exec("CREATE TABLE gallery_categories (id INTEGER NOT NULL, slug TEXT NOT NULL, name TEXT "
                     "NOT NULL, "
                     "parent_id INTEGER NULL, file_count INTEGER NOT NULL DEFAULT 0, "
                     "sort_order INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (id));"
                     "INSERT INTO gallery_categories (id, slug, name) VALUES (5, 'cats', 'Cats');"
                     "ALTER TABLE upload_queue ADD COLUMN album_id INTEGER NULL;"
                     "UPDATE upload_queue SET album_id = 77 WHERE asset_id = '/p/a.jpg';"
                     "PRAGMA user_version = 3;");
        }
        auto db = std::make_shared<AppDatabase>(path);
        const auto row = awaitOrThrow(UploadQueueDao(db).findByAssetId("/p/a.jpg"));
        // Adding album_id a second time would fail as a duplicate column, so the upgrade has to
        // start after step 3 here.
        QCOMPARE(row->albumId, std::optional<qint64>(77));
        QCOMPARE(row->familyId, std::nullopt);
        QCOMPARE(awaitOrThrow(GalleryCategoryDao(db).getAll()).first().name, QStringLiteral("Cats"));
        RawDb raw(path);
        QCOMPARE(raw.scalar("PRAGMA user_version"), 4);
        QCOMPARE(raw.columns("upload_queue").mid(16),
                 (QStringList{"album_id", "target_context", "family_id"}));
    }

    void interruptedUpgradeStillOpens() {
        const QString path = freshPath();
        {
            RawDb raw(path);
            raw.exec(kVersion1Schema);
            raw.exec("PRAGMA user_version = 1");
        }
        {
            // The upgrade to 3 dies after its change, before its version write.
            auto db = std::make_shared<AppDatabase>(path, [](int v) {
                // The hook is called with the version a step leads to. It lets 2 pass, so that
                // step is committed, and throws at 3.
                if (v == 3)
                    throw std::runtime_error("power cut");
            });
            UploadQueueDao dao(db);
            // The hook's runtime_error reaches the caller as a DatabaseError, at the first
            // statement, since that is what opens the file.
            QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitOrThrow(dao.getById(1)));
            // Remembered: later statements fail the same way.
            QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitOrThrow(dao.getById(1)));
        }
        {
            RawDb raw(path);
            QCOMPARE(raw.scalar("PRAGMA user_version"), 2); // step 2 committed, step 3 rolled back
            // SQLite rolls back schema changes along with data. If the column outlived its version
            // write, the next start would try to add it again.
            QVERIFY(!raw.columns("upload_queue").contains("album_id"));
        }
        // Opened without the hook, the file goes on from version 2 and reaches 4 with its rows in
        // place.
        auto db = std::make_shared<AppDatabase>(path);
        QCOMPARE(awaitOrThrow(UploadQueueDao(db).getById(1))->assetId, QStringLiteral("/p/a.jpg"));
        RawDb raw(path);
        QCOMPARE(raw.scalar("PRAGMA user_version"), 4);
    }

    void halfUpgradedFileOfAnOlderBuildOpens() {
        // A version-3 file that already got target_context but not its version write.
        const QString path = freshPath();
        {
            // Built by hand, because an upgrade that commits a change together with its version
            // does not leave a file in this state.
            RawDb raw(path);
            raw.exec(kVersion1Schema);
            raw.exec("CREATE TABLE gallery_categories (id INTEGER NOT NULL PRIMARY KEY, slug TEXT NOT NULL, "
                     "name TEXT NOT NULL, parent_id INTEGER NULL, file_count INTEGER NOT NULL DEFAULT 0, "
                     "sort_order INTEGER NOT NULL DEFAULT 0);"
                     "ALTER TABLE upload_queue ADD COLUMN album_id INTEGER NULL;"
                     "ALTER TABLE upload_queue ADD COLUMN target_context TEXT NULL;"
                     "PRAGMA user_version = 3;");
        }
        // target_context is already there, and a bare ALTER TABLE for it would fail. The upgrade
        // has to get past that column and still add family_id, or the file could not be opened.
        auto db = std::make_shared<AppDatabase>(path);
        QCOMPARE(awaitOrThrow(UploadQueueDao(db).getById(2))->fileName, QStringLiteral("b.jpg"));
        RawDb raw(path);
        QCOMPARE(raw.scalar("PRAGMA user_version"), 4);
        QVERIFY(raw.columns("upload_queue").contains("family_id"));
    }

    void newerVersionIsNotMarkedBack() {
        const QString path = freshPath();
        {
            auto db = std::make_shared<AppDatabase>(path);
            awaitOrThrow(UploadQueueDao(db).insert(queued("/x.jpg")));
        }
        // The temporary connection is closed at the end of this statement, before the database is
        // opened again.
        RawDb(path).exec("PRAGMA user_version = 7");
        auto db = std::make_shared<AppDatabase>(path);
        QVERIFY(awaitOrThrow(UploadQueueDao(db).findByAssetId("/x.jpg")));
        // The file is used as it is and keeps its 7. Marked back to 4, it would be taken for an
        // older file by whoever wrote the 7, and the later upgrade steps would run a second time.
        QCOMPARE(RawDb(path).scalar("PRAGMA user_version"), 7);
    }

    // The two oldest rows are completed and failed and must be passed over. Of the rest, the
    // paused one was enqueued 10 seconds before the queued one, so it comes first: both statuses
    // share one order by time.
    void claimOrder() {
        auto db = std::make_shared<AppDatabase>(freshPath());
        UploadQueueDao dao(db);
        awaitOrThrow(dao.insert(queued("/done.jpg", UploadStatus::completed, kBase.addSecs(-100))));
        awaitOrThrow(dao.insert(queued("/failed.jpg", UploadStatus::failed, kBase.addSecs(-90))));
        const qint64 queuedId = awaitOrThrow(dao.insert(queued("/queued.jpg", UploadStatus::queued, kBase)));
        const qint64 pausedId =
            awaitOrThrow(dao.insert(queued("/paused.jpg", UploadStatus::paused, kBase.addSecs(-10))));
        // Same second as the queued row, higher id: the lower id wins the tie.
        awaitOrThrow(dao.insert(queued("/twin.jpg", UploadStatus::queued, kBase.addMSecs(500))));

        // Looks without claiming: the row keeps its status until the update below marks it
        // uploading, and only then does the queued row move up.
        QCOMPARE(awaitOrThrow(dao.nextActionable())->id, pausedId);
        QCOMPARE(
            awaitOrThrow(dao.updateFields(pausedId, UploadQueueCompanion{.status = UploadStatus::uploading})),
            1);
        QCOMPARE(awaitOrThrow(dao.getById(pausedId))->status, UploadStatus::uploading);
        QCOMPARE(awaitOrThrow(dao.nextActionable())->id, queuedId);
        QCOMPARE(awaitOrThrow(dao.getByStatuses({UploadStatus::uploading})).size(), 1);
        const auto agg = awaitOrThrow(dao.pendingAggregate());
        // Three rows of 100 bytes each: the queued one, its twin and the one now uploading. The
        // completed and failed rows are not counted.
        QCOMPARE(agg, (PendingAggregate{3, 0, 300}));
    }

    // The claim of a pass: the queued or paused row enqueued first (ties: the lower id) is marked
    // uploading and stamped, and comes back as stored; rows in no other status are ever claimed.
    void claimTakesTheOldestActionableRow_data() {
        QTest::addColumn<QList<int>>("statuses");  // UploadStatus of the rows, inserted in order
        QTest::addColumn<QList<int>>("ageSeconds"); // how long before kBase each was enqueued
        QTest::addColumn<int>("claimed");           // index of the row claimed; -1: none
        // The columns hold plain ints, which makes the rows short and lets the stored status be
        // compared with them directly.
        const int queued = int(UploadStatus::queued), paused = int(UploadStatus::paused);
        const int done = int(UploadStatus::completed), failed = int(UploadStatus::failed);
        const int uploading = int(UploadStatus::uploading), duplicate = int(UploadStatus::duplicate);
        QTest::newRow("none waits") << QList<int>{done, failed, uploading, duplicate} << QList<int>{40, 30, 20, 10} << -1;
        // Ages of 10 and 20 seconds: the paused row at index 1 was enqueued earlier and wins,
        // although its id is higher.
        QTest::newRow("the older of queued and paused") << QList<int>{queued, paused} << QList<int>{10, 20} << 1;
        QTest::newRow("older sent rows are passed over") << QList<int>{done, failed, queued} << QList<int>{90, 80, 1} << 2;
        QTest::newRow("a tie goes to the lower id") << QList<int>{queued, queued} << QList<int>{5, 5} << 0;
        // The uploading row is by far the older one. Were it eligible, a second claim would hand
        // out a file that is already on its way.
        QTest::newRow("a row already uploading is not taken twice") << QList<int>{uploading, queued} << QList<int>{50, 1} << 1;
    }
    void claimTakesTheOldestActionableRow() {
        QFETCH(QList<int>, statuses);
        QFETCH(QList<int>, ageSeconds);
        QFETCH(int, claimed);
        auto db = std::make_shared<AppDatabase>(freshPath());
        auto clock = std::make_shared<FakeClock>();
        // An hour after kBase, so the stamp of the claim cannot be mistaken for one set at
        // insertion.
        clock->now = kBase.addSecs(3600).toMSecsSinceEpoch();
        UploadQueueDao dao(db, clock);
        QList<qint64> ids;
        // Row i is enqueued ageSeconds[i] before kBase, and ids keeps the same index, so claimed
        // can point into it.
        for (int i = 0; i < statuses.size(); ++i)
            ids.append(awaitOrThrow(dao.insert(queued(QStringLiteral("/p/%1.jpg").arg(i), UploadStatus(statuses.at(i)),
                                                      kBase.addSecs(-ageSeconds.at(i))))));
        // Attached after the inserts, which announce changes of their own.
        QSignalSpy changes(db.get(), &AppDatabase::tablesChanged);
        const std::optional<UploadQueueRow> row = awaitOrThrow(dao.claimNextActionable());
        if (claimed < 0) {
            QVERIFY(!row);
            // A claim that finds nothing writes nothing, so watchers are not woken for it.
            QCOMPARE(changes.count(), 0);
            return;
        }
        QVERIFY(row);
        QCOMPARE(row->id, ids.at(claimed));
        // The returned row has to show the state after the update; the status it was found in
        // would be queued or paused.
        QCOMPARE(row->status, UploadStatus::uploading);
        QCOMPARE(row->updatedAt.toSecsSinceEpoch(), kBase.addSecs(3600).toSecsSinceEpoch());
        QCOMPARE(awaitOrThrow(dao.getById(row->id))->status, UploadStatus::uploading);
        // Finding and marking the row make one announced change, not two.
        QCOMPARE(changes.count(), 1);
        // The others are as they were.
        for (int i = 0; i < ids.size(); ++i)
            if (i != claimed)
                QCOMPARE(int(awaitOrThrow(dao.getById(ids.at(i)))->status), statuses.at(i));
    }

    // An empty table and a table holding nothing but finished rows both give an aggregate of
    // zeros, and nothing to act on.
    void emptyPendingAggregate() {
        auto db = std::make_shared<AppDatabase>(freshPath());
        UploadQueueDao dao(db);
        QCOMPARE(awaitOrThrow(dao.pendingAggregate()), PendingAggregate{});
        awaitOrThrow(dao.insert(queued("/a", UploadStatus::completed)));
        awaitOrThrow(dao.insert(queued("/b", UploadStatus::failed)));
        QCOMPARE(awaitOrThrow(dao.pendingAggregate()), PendingAggregate{});
        QVERIFY(!awaitOrThrow(dao.nextActionable()));
    }

    // Looks for sent rows old enough to be compared with the server: status 3 or 5, a known hash,
    // and an age beyond the cut-off. The other rows each miss one of these conditions.
    void reconcileCutOff_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasHash");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("returned");
        QTest::newRow("completed 3601 s") << 3 << true << 3601 << true;
        QTest::newRow("duplicate 3601 s") << 5 << true << 3601 << true;
        // The comparison is strict: a row exactly as old as the cut-off stays out, and one second
        // more brings it in.
        QTest::newRow("completed 3600 s (strict)") << 3 << true << 3600 << false;
        QTest::newRow("completed 3599 s") << 3 << true << 3599 << false;
        QTest::newRow("completed without hash") << 3 << false << 7200 << false;
        QTest::newRow("queued old") << 0 << true << 7200 << false;
        QTest::newRow("failed old") << 4 << true << 7200 << false;
    }
    void reconcileCutOff() {
        QFETCH(int, status);
        QFETCH(bool, hasHash);
        QFETCH(int, ageSeconds);
        QFETCH(bool, returned);
        auto db = std::make_shared<AppDatabase>(freshPath());
        UploadQueueDao dao(db);
        // The quarter second matters. Stored times lose their fraction, so the row aged 3600
        // seconds is kept as kBase minus 3600, while the cut-off is 0.25 seconds later. Compared
        // as they are, the row would look older than the cut-off and be returned. The cut-off must
        // be cut to whole seconds too.
        const QDateTime now = kBase.addMSecs(250);
        auto row = queued("/r.jpg", UploadStatus(status), now.addSecs(-ageSeconds));
        if (hasHash)
            row.fileHash = QString("ab");
        awaitOrThrow(dao.insert(row));
        // Old enough and completed, but without a hash: a query that forgot the hash condition
        // would return one row too many.
        awaitOrThrow(dao.insert(queued("/other.jpg", UploadStatus::completed, now.addSecs(-9000))));
        const QDateTime cutOff = now.addSecs(-3600);
        const auto all = awaitOrThrow(dao.syncedWithHash(cutOff));
        QCOMPARE(all.size() == 1, returned); // "/other.jpg" has no hash
        // The variant for given assets follows the same rule, and a path without a row is passed
        // over silently.
        const auto some = awaitOrThrow(dao.syncedWithHashForAssets({"/r.jpg", "/missing.jpg"}, cutOff));
        QCOMPARE(some.size() == 1, returned);
    }

    // Times are stored as whole seconds, cut off and not rounded: 12:00:00.900 comes back as
    // 12:00:00, not 12:00:01. They come back in local time.
    void dateTimesDropTheFraction() {
        auto db = std::make_shared<AppDatabase>(freshPath());
        UploadQueueDao dao(db);
        const QDateTime noon = QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0, 900));
        const qint64 id = awaitOrThrow(dao.insert(queued("/n.jpg", UploadStatus::queued, noon)));
        const auto row = awaitOrThrow(dao.getById(id));
        QCOMPARE(row->enqueuedAt, QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0)));
        QCOMPARE(row->enqueuedAt.timeSpec(), Qt::LocalTime);
    }

    void updateStampsAndInsertRules() {
        auto db = std::make_shared<AppDatabase>(freshPath());
        auto clock = std::make_shared<FakeClock>();
        UploadQueueDao dao(db, clock);
        const qint64 id = awaitOrThrow(dao.insert(queued("/u.jpg")));
        // Moves the clock between insert and update. The extra 500 milliseconds are lost when the
        // stamp is stored, hence 1'800'000'000 seconds below.
        clock->now = 1'800'000'000'500;
        // The companion names two columns. The file name checked below shows that a column left
        // out keeps its stored value; updatedAt is stamped from the clock without being asked for.
        QCOMPARE(awaitOrThrow(dao.updateFields(
                     id, UploadQueueCompanion{.uploadedBytes = 50, .lastError = std::optional<QString>()})),
                 1);
        const auto row = awaitOrThrow(dao.getById(id));
        QCOMPARE(row->updatedAt.toSecsSinceEpoch(), 1'800'000'000);
        QCOMPARE(row->uploadedBytes, 50);
        QCOMPARE(row->fileName, QStringLiteral("u.jpg"));
        // An unknown id is not an error; the caller learns it from the count of 0.
        QCOMPARE(awaitOrThrow(dao.updateFields(999, UploadQueueCompanion{.attempts = 1})), 0);
        // asset_id is unique, so the same file cannot be queued twice.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitOrThrow(dao.insert(queued("/u.jpg"))));
        // Neither does an insert get through when required columns are left unset; it fails
        // instead of filling them in.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 awaitOrThrow(dao.insert(UploadQueueCompanion{.assetId = QString("/v")})));
        UploadQueueRow copy = *row;
        QCOMPARE(copy, *row);
        // Equal rows must have equal hashes, or they could not serve as keys in a QHash or QSet.
        QCOMPARE(qHash(copy), qHash(*row));
        copy.attempts = 9;
        QVERIFY(copy != *row);
        QVERIFY(row->toString().startsWith("UploadQueueRow(id: 1, assetId: /u.jpg"));
    }

    // When media files are gone from the server, the rows that sent them are set back, while a row
    // still waiting is left alone even if it carries one of the ids.
    void forgetMediaFilesReleasesSentRowsOnly() {
        auto db = std::make_shared<AppDatabase>(freshPath());
        UploadQueueDao dao(db);
        auto sent = queued("/s.jpg", UploadStatus::completed);
        sent.mediaFileId = qint64(41);
        sent.sessionId = qint64(3);
        sent.fileHash = QString("hh");
        sent.uploadedBytes = 100;
        sent.albumId = qint64(8);
        const qint64 sentId = awaitOrThrow(dao.insert(sent));
        auto waiting = queued("/w.jpg", UploadStatus::queued);
        waiting.mediaFileId = qint64(42);
        const qint64 waitingId = awaitOrThrow(dao.insert(waiting));
        QCOMPARE(awaitOrThrow(dao.forgetMediaFiles({})), 0);
        // Of the three ids, 41 belongs to the completed row, 42 to a queued one and 43 to none, so
        // one row is released.
        QCOMPARE(awaitOrThrow(dao.forgetMediaFiles({41, 42, 43})), 1);
        const auto released = awaitOrThrow(dao.getById(sentId));
        // The released row becomes failed with a reason, and what tied it to the earlier upload is
        // cleared: media id, session and progress. The hash and the album are kept, as they
        // describe the file and its target and not that upload.
        QCOMPARE(released->status, UploadStatus::failed);
        QCOMPARE(released->lastError, std::optional<QString>("Deleted from the stowen"));
        QCOMPARE(released->mediaFileId, std::nullopt);
        QCOMPARE(released->sessionId, std::nullopt);
        QCOMPARE(released->uploadedBytes, 0);
        QCOMPARE(released->fileHash, std::optional<QString>("hh"));
        QCOMPARE(released->albumId, std::optional<qint64>(8));
        QCOMPARE(awaitOrThrow(dao.getById(waitingId))->status, UploadStatus::queued);
    }

    void longIdListsStayUnderTheVariableLimit() {
        auto db = std::make_shared<AppDatabase>(freshPath());
        UploadQueueDao dao(db);
        // SQLite limits the number of ? parameters in one statement. The limit is asked from the
        // connection, so the lists below exceed it whatever value this build of SQLite has.
        const int limit = awaitOrThrow(db->run<int>([](SqlConnection& c) { return c.maxVariables(); }));
        QStringList assets;
        QList<qint64> media;
        for (int i = 0; i < limit + 500; ++i) {
            assets << QStringLiteral("/many/%1.jpg").arg(i);
            media << i + 1000;
        }
        // This row matches the last entry of both lists and the row below the first asset. The
        // last entry lies beyond what one statement can bind, so a DAO that stopped after the
        // first portion would miss it.
        auto last = queued(assets.last(), UploadStatus::completed);
        last.mediaFileId = media.last();
        last.fileHash = QString("f");
        awaitOrThrow(dao.insert(last));
        awaitOrThrow(dao.insert(queued(assets.first())));
        const auto states = awaitOrThrow(dao.statesFor(assets));
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.value(assets.first()), UploadStatus::queued);
        QCOMPARE(awaitOrThrow(dao.syncedWithHashForAssets(assets, kBase.addSecs(10))).size(), 1);
        // The returned count covers the portions together, not just the last one.
        QCOMPARE(awaitOrThrow(dao.forgetMediaFiles(media)), 1);
        QVERIFY(awaitOrThrow(dao.statesFor({})).isEmpty());
    }

    // Follows two kinds of listener at once: the raw tablesChanged signal and a watcher on two
    // assets. Both must stay quiet on a rollback and on an update that hits no row.
    void watchersFireAfterCommitOnly() {
        const QString path = freshPath();
        auto db = std::make_shared<AppDatabase>(path);
        UploadQueueDao dao(db);
        awaitOrThrow(dao.insert(queued("/a.jpg")));

        // Every announcement comes when the change is already visible to another connection.
        QList<qint64> visibleAtSignal;
        // Opens its own connection at each signal and counts the rows seen from there. A signal
        // sent before the commit would show up as a count that is one too low.
        connect(db.get(), &AppDatabase::tablesChanged, this,
                [&] { visibleAtSignal << RawDb(path).scalar("SELECT COUNT(*) FROM upload_queue"); });

        QList<UploadStateMap> maps;
        // The first map comes without any change having happened. "/b.jpg" has no row and so is
        // missing from the map instead of getting a default status. The handle keeps the watch
        // alive.
        auto handle = dao.watchStatesFor({"/a.jpg", "/b.jpg"}, [&](const UploadStateMap& m) { maps << m; });
        QTRY_COMPARE(maps.size(), 1);
        QCOMPARE(maps.last(), (UploadStateMap{{"/a.jpg", UploadStatus::queued}}));

        // A rolled-back transaction announces nothing.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitOrThrow(db->run<int>([](SqlConnection& c) {
                                     return c.transaction([&] {
                                         // A valid insert comes first, so that the transaction has
                                         // something to undo.
                                         c.insert(
                                             "INSERT INTO upload_queue (asset_id, file_name, size_bytes, "
                                             "asset_created_at, status, enqueued_at, updated_at) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?)",
                                             {"/b.jpg", "b.jpg", 1, 1, 0, 1, 1});
                                         // Marks the table as changed, as a DAO would after its
                                         // write. Without this mark the silence checked below
                                         // would prove nothing.
                                         c.touch(AppDatabase::kUploadQueue);
                                         // The table does not exist, so this statement fails and
                                         // takes the whole transaction with it.
                                         c.execute("INSERT INTO nowhere VALUES (1)");
                                         return 0;
                                     });
                                 })));
        awaitOrThrow(dao.getById(1)); // let any stray re-run arrive
        QCOMPARE(visibleAtSignal, QList<qint64>{});
        QCOMPARE(maps.size(), 1);

        // An unrelated row's change re-delivers the same map.
        awaitOrThrow(dao.insert(queued("/c.jpg")));
        // The watcher runs again whenever the queue table changes and does not compare with the
        // map it last delivered. Callers must be ready for the same map twice.
        QTRY_COMPARE(maps.size(), 2);
        QCOMPARE(maps.at(1), maps.at(0));
        // One signal for one commit, with "/a.jpg" and "/c.jpg" visible. A count of 3 would mean
        // that "/b.jpg" had survived its rollback.
        QCOMPARE(visibleAtSignal, QList<qint64>{2});

        // An update that changes nothing is not a change.
        QCOMPARE(awaitOrThrow(dao.updateFields(999, UploadQueueCompanion{.attempts = 1})), 0);
        awaitOrThrow(dao.getById(1));
        QCOMPARE(maps.size(), 2);

        // Letting go of the handle ends the watch; the insert that follows no longer reaches the
        // callback.
        handle.reset();
        awaitOrThrow(dao.insert(queued("/d.jpg")));
        awaitOrThrow(dao.getById(1));
        QCOMPARE(maps.size(), 2);

        QList<UploadStateMap> empty;
        // Without assets there is nothing to query: the empty map is there as soon as the call
        // returns, so the check below does not wait.
        auto none = dao.watchStatesFor({}, [&](const UploadStateMap& m) { empty << m; });
        QCOMPARE(empty, QList<UploadStateMap>{UploadStateMap()});
    }

    void idsKeepGrowingAfterClearing() {
        auto db = std::make_shared<AppDatabase>(freshPath());
        awaitOrThrow(db->clearAllTables()); // empty tables: fine
        UploadQueueDao dao(db);
        SyncMetaDao meta(db);
        GalleryCategoryDao categories(db);
        awaitOrThrow(dao.insert(queued("/1")));
        awaitOrThrow(dao.insert(queued("/2")));
        const qint64 lastId = awaitOrThrow(dao.insert(queued("/3")));
        awaitOrThrow(meta.recordCompletion(5));
        awaitOrThrow(categories.replaceAll({GalleryCategoriesCompanion::insert("a", "A", 1)}));
        // Called through the interface to show that this way in empties the queue, the categories
        // and the totals alike.
        IUserDataStore& store = *db;
        awaitOrThrow(store.wipeUserData());
        QCOMPARE(awaitOrThrow(dao.pendingAggregate()), PendingAggregate{});
        QVERIFY(awaitOrThrow(categories.getAll()).isEmpty());
        // Reading after the wipe gives a new totals row with zeros, not an error.
        QCOMPARE(awaitOrThrow(meta.readRow()), (SyncMetaRow{0, std::nullopt, 0, 0}));
        // The queue's ids are AUTOINCREMENT, and clearing must not reset that counter. With the
        // rows gone and the counter back at the start, "/1" would get id 1 again, and an id still
        // held from before the wipe would point to a different file.
        QVERIFY(awaitOrThrow(dao.insert(queued("/1"))) > lastId);
    }

    void syncTotals() {
        auto db = std::make_shared<AppDatabase>(freshPath());
        auto clock = std::make_shared<FakeClock>();
        SyncMetaDao meta(db, clock);
        QList<SyncMetaRow> seen;
        auto handle = meta.watch([&](const SyncMetaRow& r) { seen << r; });
        QTRY_COMPARE(seen.size(), 2); // created on first read, then delivered again for that insert
        QCOMPARE(seen.at(0), (SyncMetaRow{0, std::nullopt, 0, 0}));
        QCOMPARE(seen.at(1), seen.at(0));
        // A completion adds one file and its bytes: 100 and then 250 give 2 files and 350 bytes.
        awaitOrThrow(meta.recordCompletion(100));
        clock->now += 5000;
        awaitOrThrow(meta.recordCompletion(250));
        const SyncMetaRow row = awaitOrThrow(meta.readRow());
        QCOMPARE(row.filesSyncedCount, 2);
        QCOMPARE(row.bytesUploaded, 350);
        // The time of the later completion, cut to whole seconds by the integer division.
        QCOMPARE(row.lastSyncAt->toMSecsSinceEpoch(), (clock->now / 1000) * 1000);
        // The two deliveries from the start and one for each completion.
        QTRY_COMPARE(seen.size(), 4);
        QCOMPARE(seen.last(), row);
    }

    void categoryCache() {
        auto db = std::make_shared<AppDatabase>(freshPath());
        GalleryCategoryDao dao(db);
        // The row with id 9 and slug "b" is given first and comes back first, so the list is
        // sorted neither by id nor by slug. The second row names 9 as its parent.
        awaitOrThrow(dao.replaceAll(
            {GalleryCategoriesCompanion::insert("b", "B", 9, std::optional<qint64>(), 3, 0),
             GalleryCategoriesCompanion::insert("a", "A", 2, std::optional<qint64>(9), 1, 1)}));
        auto rows = awaitOrThrow(dao.getAll());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).id, 9);
        QCOMPARE(rows.at(1).parentId, std::optional<qint64>(9));
        // Both new rows have id 4, and the second breaks the primary key. Replacing means that the
        // old rows go first, so the failure has to bring them back: the comparison below finds the
        // earlier list unchanged.
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, awaitOrThrow(dao.replaceAll({GalleryCategoriesCompanion::insert("x", "X", 4),
                                                        GalleryCategoriesCompanion::insert("y", "Y", 4)})));
        QCOMPARE(awaitOrThrow(dao.getAll()), rows);
        // An empty list is a valid replacement and leaves the cache empty.
        awaitOrThrow(dao.replaceAll({}));
        QVERIFY(awaitOrThrow(dao.getAll()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSyncDatabase)
#include "tst_sync_database.moc"
