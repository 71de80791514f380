// The upload engine against the stand-in: the database rows and the server's store after each pass.
#include "async_test.h"
#include "sync_engine_harness.h"

#include "standin_auth.h"
#include "standin_server.h"
#include "standin_sync.h"

#include <QCryptographicHash>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Lower-case hex, the same form in which the rows and the server's store keep fingerprints, so the
// strings compare directly.
QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// One signed-in account, one running server and one engine for each test. Members are destroyed in
// reverse order, so the harness goes before the server it talks to and before the folder that
// holds its database.
struct World {
    QTemporaryDir dir;
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::unique_ptr<SyncEngineHarness> h;
    qint64 accountId = 0;
    QString token;

    World() {
        registerAllStandinRoutes(*server);
        // Port 0 lets the system pick a free port. The base URL is therefore known only after this
        // call, which is why the harness is built later.
        server->start(0);
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.org"),
                                                  QStringLiteral("Secret#123"));
        accountId = account.id;
        token = auth.issueToken(account.id);
        h = std::make_unique<SyncEngineHarness>(dir.filePath(QStringLiteral("sync.sqlite")),
                                                server->baseUrl());
        // The engine sends nothing without a token, so it is stored here, before a test can start
        // a pass.
        await(h->tokens->setAuthToken(token));
    }
    StandinSyncStore& store() { return server->state<StandinSyncStore>(); }

    // A file of `size` bytes with content that differs per seed.
    QString makeFile(const QString& name, qint64 size, char seed = 'a') {
        // The bytes run through 23 consecutive values from the seed, and the counter carries the
        // pattern across blocks. One MiB leaves a remainder of 6 when divided by 23, so
        // neighbouring blocks differ, and the chunks of a large file start at different points of
        // the pattern. A chunk stored in the wrong place would therefore change the file's hash.
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        qint64 left = size;
        qint64 counter = 0;
        while (left > 0) {
            for (qsizetype i = 0; i < block.size(); ++i)
                block[i] = char(seed + (counter + i) % 23);
            counter += block.size();
            const qint64 n = std::min<qint64>(left, block.size());
            f.write(block.constData(), n);
            left -= n;
        }
        return path;
    }
    static QByteArray contentOf(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // The path doubles as the asset id, which lets row() find the entry again. A failure returns
    // -1, so it cannot be mistaken for "nothing added", which is 0.
    qint64 enqueue(const QStringList& paths) {
        QList<EnqueueRequestEntity> requests;
        for (const QString& p : paths)
            requests.append(EnqueueRequestEntity{p,
                                                 QFileInfo(p).fileName(),
                                                 QFileInfo(p).size(),
                                                 QDateTime::fromSecsSinceEpoch(1700000000),
                                                 {},
                                                 {},
                                                 {}});
        const Result<qint64> added = await(h->repository->enqueue(requests));
        return added.ok() ? added.value() : -1;
    }
    // Dereferences the lookup's result directly, so the path must have been enqueued before.
    UploadQueueRow row(const QString& path) { return *await(h->queue->findByAssetId(path)); }
    // Returns when the pass has ended, so rows and requests can be checked straight afterwards.
    void run() { await(h->engine->startManual()); }
    // Matches by prefix: "/sync/upload" also counts requests under "/sync/uploads". A POST count
    // therefore covers whole uploads as well as the creation and completion of sessions.
    int requestCount(const QByteArray& method, const QString& prefix) {
        int n = 0;
        for (const StandinRequest& r : server->requests())
            if (r.method == method && r.path.startsWith(prefix))
                ++n;
        return n;
    }
};
} // namespace

class TestSyncEngineStandin : public QObject {
    Q_OBJECT
private slots:
    void smallFilesGoWholeAndALargeOneInEightChunks() {
        World w;
        const QStringList small{w.makeFile("a.jpg", 1000, 'a'), w.makeFile("b.jpg", 2000, 'b'),
                                w.makeFile("c.jpg", 3000, 'c')};
        // Chunks are 5 MiB, so 40 MiB makes exactly eight full ones. The three small files stay
        // below the size that needs a session.
        const QString large = w.makeFile("big.mov", 40LL * 1024 * 1024, 'd');
        QCOMPARE(w.enqueue(small + QStringList{large}), qint64(4));
        QSignalSpy progress(w.h->engine.get(), &ISyncEngine::progress);
        // Sampled on every progress signal and kept as a maximum, because the lock is released
        // again by the time the pass returns.
        int heldWhileUploading = 0;
        connect(w.h->engine.get(), &ISyncEngine::progress, this,
                [&] { heldWhileUploading = std::max(heldWhileUploading, *w.h->wakeLock->held); });
        w.run();
        // The screen stayed awake for the pass, and no longer.
        QCOMPARE(heldWhileUploading, 1);
        QCOMPARE(*w.h->wakeLock->held, 0);
        // One reason for four files: the lock is taken once for the whole pass and not once per
        // file.
        QCOMPARE(w.h->wakeLock->reasons.size(), 1);

        for (const QString& path : small + QStringList{large}) {
            const UploadQueueRow row = w.row(path);
            QCOMPARE(row.status, UploadStatus::completed);
            QVERIFY(row.mediaFileId.has_value());
            const StandinSyncMedia& media = w.store().media.value(*row.mediaFileId);
            // Compares what the server stored with the file on disk, so for the large file this
            // also proves that the chunks were put together in the right order.
            QCOMPARE(media.hash, sha256(World::contentOf(path)));
            QCOMPARE(row.fileHash, std::optional<QString>(media.hash));
            QCOMPARE(media.sizeBytes, QFileInfo(path).size());
            QCOMPARE(row.uploadedBytes, row.sizeBytes);
        }
        QCOMPARE(w.store().media.size(), 4);
        QVERIFY(w.store().media.value(*w.row(large).mediaFileId).viaSession);
        QCOMPARE(w.requestCount("PUT", QStringLiteral("/sync/uploads/")), 8);
        QCOMPARE(w.requestCount("POST", QStringLiteral("/sync/upload")),
                 3 + 1 + 1); // 3 whole, create, complete
        QCOMPARE(w.row(large).totalChunks, std::optional<qint64>(8));
        // An empty string, not an empty optional: the chunk list is known and nothing in it is
        // missing.
        QCOMPARE(w.row(large).missingChunks, std::optional<QString>(QString()));

        const SyncMetaRow totals = await(w.h->meta->readRow());
        QCOMPARE(totals.filesSyncedCount, qint64(4));
        // The small files add 1000 + 2000 + 3000 = 6000 bytes to the large one's 41,943,040.
        QCOMPARE(totals.bytesUploaded, qint64(6000 + 40LL * 1024 * 1024));
        const UploadProgressEntity last = w.h->engine->currentProgress();
        QCOMPARE(last.running, false);
        QCOMPARE(last.completed, qint64(4));
        QCOMPARE(last.total, qint64(4));
        QVERIFY(progress.count() >= 2);
    }

    // The next file is fingerprinted while the current one is sent: rows still go in queue order, a file
    // gone before its turn fails that row alone, and every row carries its own file's fingerprint.
    void filesFingerprintedAheadKeepOrderAndFailures() {
        World w;
        const QStringList paths{w.makeFile("one.jpg", 3000, 'k'), w.makeFile("two.jpg", 4000, 'l'),
                                w.makeFile("three.jpg", 5000, 'm'), w.makeFile("four.jpg", 6000, 'n')};
        QCOMPARE(w.enqueue(paths), qint64(4));
        // Removed after queueing, so the row exists with a valid size and the loss shows only when
        // the file's turn comes.
        QVERIFY(QFile::remove(paths.at(2)));
        w.run();
        QCOMPARE(w.row(paths.at(2)).status, UploadStatus::failed);
        QCOMPARE(w.row(paths.at(2)).lastError,
                 std::optional<QString>(QStringLiteral("File not available on device")));
        // Rebuilds the sending order from the request bodies, which carry the file names. The path
        // is compared exactly here, so requests that belong to sessions stay out.
        QStringList sent;
        for (const StandinRequest& r : w.server->requests())
            if (r.method == "POST" && r.path == QStringLiteral("/sync/upload"))
                for (const QString& path : paths)
                    if (r.body.contains(QFileInfo(path).fileName().toUtf8()))
                        sent.append(QFileInfo(path).fileName());
        QCOMPARE(sent, (QStringList{"one.jpg", "two.jpg", "four.jpg"}));
        for (int i : {0, 1, 3}) {
            const UploadQueueRow row = w.row(paths.at(i));
            QCOMPARE(row.status, UploadStatus::completed);
            QCOMPARE(row.fileHash, std::optional<QString>(sha256(World::contentOf(paths.at(i)))));
            QCOMPARE(w.store().media.value(*row.mediaFileId).hash, *row.fileHash);
        }
    }

    // The fingerprint is stored while the file is sent, not after: held at the server, the row is
    // already claimed and carries its file's fingerprint.
    void fingerprintIsInTheRowWhileTheFileIsSent() {
        World w;
        const QString path = w.makeFile("held.jpg", 5000, 'h');
        QCOMPARE(w.enqueue({path}), qint64(1));
        // The delayed answer opens a window of 1.5 seconds in which the request has arrived but
        // the upload is not finished. The row has to be read inside that window.
        w.server->setFault(QStringLiteral("/sync/upload"), StandinFault{.delayMs = 1500, .times = 1});
        // Not awaited yet: the task is kept so the test can look at the row in mid-pass, and it is
        // awaited further down before the final state is checked.
        auto pass = w.h->engine->startManual();
        // Keeps the event loop turning until the server has recorded the request. A plain
        // comparison would fail at once, since the pass needs the loop to advance.
        QTRY_COMPARE_WITH_TIMEOUT(w.requestCount("POST", QStringLiteral("/sync/upload")), 1, 10000);
        const UploadQueueRow during = w.row(path);
        QCOMPARE(during.status, UploadStatus::uploading);
        QCOMPARE(during.fileHash, std::optional<QString>(sha256(World::contentOf(path))));
        await(std::move(pass));
        QCOMPARE(w.row(path).status, UploadStatus::completed);
        QCOMPARE(w.row(path).fileHash, during.fileHash);
    }

    // Progress is written after every chunk, and each write is in the row before the chunk after
    // next goes out: while the answer to chunk 5 is held, the row shows four chunks sent.
    void chunkProgressIsInTheRowBeforeTheChunkAfterNext() {
        World w;
        const QString large = w.makeFile("big.mov", 40LL * 1024 * 1024, 'p');
        QCOMPARE(w.enqueue({large}), qint64(1));
        // Chunk indexes start at 0, so index 4 is the fifth chunk. When its request arrives,
        // chunks 0 to 3 have been answered.
        w.server->setFault(QStringLiteral("/sync/uploads/1/chunks/4"), StandinFault{.delayMs = 1500, .times = 1});
        auto pass = w.h->engine->startManual();
        QTRY_COMPARE_WITH_TIMEOUT(w.requestCount("PUT", QStringLiteral("/sync/uploads/1/chunks/4")), 1, 20000);
        const UploadQueueRow during = w.row(large);
        QCOMPARE(during.status, UploadStatus::uploading);
        // Four chunks of 5 MiB are 20,971,520 bytes, and the list of missing chunks starts with
        // the one now held at the server.
        QCOMPARE(during.uploadedBytes, 4 * SyncEngineImpl::kChunkSize);
        QCOMPARE(during.missingChunks, std::optional<QString>(QStringLiteral("4,5,6,7")));
        await(std::move(pass));
        QCOMPARE(w.row(large).status, UploadStatus::completed);
        QCOMPARE(w.row(large).missingChunks, std::optional<QString>(QString()));
        QCOMPARE(w.requestCount("PUT", QStringLiteral("/sync/uploads/")), 8);
    }

    void chunkConflictRestartsTheSession() {
        World w;
        // Only the first attempt at chunk 2 conflicts, so a fresh session can succeed.
        w.store().conflictOnceChunks = {2};
        const QString large = w.makeFile("big.mov", 16LL * 1024 * 1024);
        w.enqueue({large});
        w.run();
        QCOMPARE(w.row(large).status, UploadStatus::completed);
        // The abandoned session is deleted on the server before the file is finished in a new one.
        // The store keeps both records, and the row points to the second.
        QCOMPARE(w.requestCount("DELETE", QStringLiteral("/sync/uploads/")), 1);
        QCOMPARE(w.store().sessions.size(), 2);
        QCOMPARE(w.row(large).sessionId, std::optional<qint64>(2));
    }

    void repeatedChunkConflictsFailTheRowWithTheServersText() {
        World w;
        // Every session meets the same conflict, so starting over cannot help and the engine has
        // to give up on the row.
        w.store().conflictAllChunks = true;
        const QString large = w.makeFile("big.mov", 16LL * 1024 * 1024);
        const QString after = w.makeFile("after.jpg", 100, 'z');
        w.enqueue({large});
        // Gives the second file a later enqueue time, which fixes the order: the large file is
        // tried first.
        w.h->clock->advance(2000);
        w.enqueue({after});
        QSignalSpy errors(w.h->engine.get(), &ISyncEngine::errors);
        w.run();
        QCOMPARE(w.row(large).status, UploadStatus::failed);
        QCOMPARE(w.row(large).lastError,
                 std::optional<QString>(QStringLiteral("Chunk conflicts with the stored one")));
        // A chunk conflict is settled within the row's turn and is not counted as a requeue,
        // unlike the plain 409 in the next test. No error signal follows either, since the failure
        // concerns this row alone.
        QCOMPARE(w.row(large).attempts, qint64(0));
        QCOMPARE(errors.count(), 0);
        // The pass goes on with the next row.
        QCOMPARE(w.row(after).status, UploadStatus::completed);
    }

    void conflictWithoutChunkCodeRequeuesTheRow() {
        World w;
        const QString file = w.makeFile("a.jpg", 500);
        // A 409 that carries no chunk code, given once. The row goes back to the queue and
        // succeeds within the same pass.
        w.server->setFault(QStringLiteral("/sync/upload"), StandinFault{.status = 409, .times = 1});
        w.enqueue({file});
        w.run();
        const UploadQueueRow row = w.row(file);
        QCOMPARE(row.status, UploadStatus::completed);
        // One refusal gives one counted attempt; the second request goes through and leaves the
        // count at 1.
        QCOMPARE(row.attempts, qint64(1));
        QCOMPARE(w.requestCount("POST", QStringLiteral("/sync/upload")), 2);
    }

    // A whole upload the server refuses as too large goes through a session when the server's text
    // points there; any other 413 is the quota refusal.
    void wholeUploadRefusedAsTooLarge_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("viaSession");
        QTest::newRow("mentions chunks")
            << QByteArray(R"({"message":"Body too big, use the Chunked upload"})") << true;
        QTest::newRow("mentions a large file")
            << QByteArray(R"({"message":"Large file: start a session"})") << true;
        QTest::newRow("other text") << QByteArray(R"({"message":"Payload refused"})") << false;
    }
    void wholeUploadRefusedAsTooLarge() {
        QFETCH(QByteArray, body);
        QFETCH(bool, viaSession);
        World w;
        const QString file = w.makeFile("a.jpg", 5000);
        // Limited to one POST, because creating the session is a POST under the same prefix and
        // must get through.
        w.server->setFault(QStringLiteral("/sync/upload"),
                           StandinFault{.status = 413, .body = body, .times = 1, .method = "POST"});
        w.enqueue({file});
        w.run();
        const UploadQueueRow row = w.row(file);
        QCOMPARE(w.requestCount("POST", QStringLiteral("/sync/upload")),
                 viaSession ? 3 : 1); // upload, create, complete
        QCOMPARE(w.store().sessions.size(), viaSession ? 1 : 0);
        if (viaSession) {
            QCOMPARE(row.status, UploadStatus::completed);
            QVERIFY(w.store().media.value(*row.mediaFileId).viaSession);
            QCOMPARE(w.store().media.value(*row.mediaFileId).hash, sha256(World::contentOf(file)));
        } else {
            // Without a hint at chunks the engine does not try a session: the single POST was the
            // refused one, and no session exists.
            QCOMPARE(row.status, UploadStatus::failed);
        }
    }

    // A chunk the server will not take where it stands makes the engine ask the session which chunks
    // are missing and send those; the session is kept.
    void refusedChunkRefreshesTheSession_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("out of window") << QByteArray(
            R"({"error_code":"UPLOAD_CHUNK_OUT_OF_WINDOW","message":"Chunk outside the window"})");
        QTest::newRow("400 naming missing chunks")
            << QByteArray(R"({"message":"Earlier chunks are missing"})");
    }
    void refusedChunkRefreshesTheSession() {
        QFETCH(QByteArray, body);
        World w;
        const QString large = w.makeFile("big.mov", 16LL * 1024 * 1024);
        // A 16 MiB file makes chunks of 5, 5, 5 and 1 MiB. The third is refused once, with the
        // first two already stored.
        w.server->setFault(QStringLiteral("/sync/uploads/1/chunks/2"),
                           StandinFault{.status = 400, .body = body, .times = 1});
        w.enqueue({large});
        w.run();
        const UploadQueueRow row = w.row(large);
        QCOMPARE(row.status, UploadStatus::completed);
        // One question to the session is enough to learn what is missing. No DELETE follows, so
        // the chunks already stored are not thrown away.
        QCOMPARE(w.requestCount("GET", QStringLiteral("/sync/uploads/1")), 1);
        QCOMPARE(w.requestCount("DELETE", QStringLiteral("/sync/uploads/")), 0);
        QCOMPARE(w.store().sessions.size(), 1);
        QCOMPARE(w.store().sessions.value(1).status, QStringLiteral("completed"));
        QCOMPARE(w.store().media.value(*row.mediaFileId).hash, sha256(World::contentOf(large)));
    }

    void quotaRefusalFailsTheRowAndStopsThePass() {
        World w;
        // The first file's 5000 bytes exceed the quota of 1000, while the second file's 10 would
        // fit. That the second stays queued is therefore due to the pass stopping and not to its
        // size.
        w.store().quotaBytes.insert(w.accountId, 1000);
        const QString first = w.makeFile("a.jpg", 5000, 'a');
        const QString second = w.makeFile("b.jpg", 10, 'b');
        w.enqueue({first});
        w.h->clock->advance(2000);
        w.enqueue({second});
        QSignalSpy errors(w.h->engine.get(), &ISyncEngine::errors);
        w.run();
        QCOMPARE(w.row(first).status, UploadStatus::failed);
        QCOMPARE(w.row(first).lastError, std::optional<QString>(QStringLiteral("Storage quota exceeded")));
        // A quota refusal affects the whole account, so it is signalled once to listeners besides
        // being written to the row.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Storage quota exceeded"));
        QCOMPARE(w.row(second).status, UploadStatus::queued);
        // The next start tries the next row.
        w.run();
        QCOMPARE(w.row(second).status, UploadStatus::completed);
    }

    void serverErrorsOnAChunkAreRetriedWithPauses() {
        World w;
        const QString large = w.makeFile("big.mov", 16LL * 1024 * 1024);
        w.server->setFault(QStringLiteral("/sync/uploads/1/chunks/1"),
                           StandinFault{.status = 503, .times = 2});
        w.enqueue({large});
        w.run();
        QCOMPARE(w.row(large).status, UploadStatus::completed);
        // The harness records the pauses. Two refused tries cost 400 and then 800 ms, doubling
        // each time, and the third try succeeds.
        QCOMPARE(w.h->sleeps, (QList<qint64>{400, 800}));
        QCOMPARE(w.store().sessions.value(1).status, QStringLiteral("completed"));
    }

    void droppedConnectionPausesAndTheNextPassResumes() {
        World w;
        const QString large = w.makeFile("big.mov", 16LL * 1024 * 1024);
        const QString small = w.makeFile("s.jpg", 100, 'q');
        w.enqueue({large});
        w.h->clock->advance(2000);
        w.enqueue({small});
        // The fourth chunk's connection drops on every try (the network layer itself may resend once).
        w.server->setFault(QStringLiteral("/sync/uploads/1/chunks/3"), StandinFault{.dropConnection = true});
        // A lost connection pauses the row instead of failing it, which keeps the session and the
        // list of missing chunks for the next pass.
        w.run();
        w.server->clearFaults();
        QCOMPARE(*w.h->wakeLock->held, 0); // released by a pass that stopped on a failure too
        UploadQueueRow row = w.row(large);
        QCOMPARE(row.status, UploadStatus::paused);
        QCOMPARE(row.sessionId, std::optional<qint64>(1));
        QCOMPARE(row.missingChunks, std::optional<QString>(QStringLiteral("3")));
        // Three chunks of 5 MiB arrived. The missing one, index 3, is the last MiB of the 16.
        QCOMPARE(row.uploadedBytes, qint64(15LL * 1024 * 1024));
        QCOMPARE(w.row(small).status, UploadStatus::queued); // the pass stopped
        // The number of tries in the first pass is not fixed, so only the difference is checked:
        // resuming sends the one missing chunk and nothing else.
        const int putsBefore = w.requestCount("PUT", QStringLiteral("/sync/uploads/"));
        w.run();
        QCOMPARE(w.row(large).status, UploadStatus::completed);
        QCOMPARE(w.requestCount("PUT", QStringLiteral("/sync/uploads/")) - putsBefore, 1);
        QCOMPARE(w.store().sessions.size(), 1);
        QCOMPARE(w.row(small).status, UploadStatus::completed);
    }

    void contentTheServerHoldsIsADuplicate() {
        World w;
        const QString file = w.makeFile("a.jpg", 700);
        // Puts the same content on the server before the file is queued, so the fingerprint is
        // already known there when the upload comes.
        const qint64 existing =
            standinAddSyncMedia(*w.server, StandinSyncMedia{.accountId = w.accountId,
                                                            .hash = sha256(World::contentOf(file)),
                                                            .sizeBytes = 700});
        w.enqueue({file});
        w.run();
        QCOMPARE(w.row(file).status, UploadStatus::duplicate);
        QCOMPARE(w.row(file).mediaFileId, std::optional<qint64>(existing));
        // Still one item: the row took over the existing media id and nothing was stored a second
        // time.
        QCOMPARE(w.store().media.size(), 1);
        // A duplicate counts as done, both in the progress of the pass and in the stored total of
        // synced files.
        QCOMPARE(w.h->engine->currentProgress().completed, qint64(1));
        QCOMPARE(await(w.h->meta->readRow()).filesSyncedCount, qint64(1));
    }

    void connectionRule_data() {
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::addColumn<bool>("anyConnection");
        QTest::addColumn<bool>("uploads");
        // No connection at all overrides the permissive setting, so nothing is sent even when any
        // connection is allowed.
        QTest::newRow("offline") << QList<ConnectionKind>{} << true << false;
        QTest::newRow("mobile, any connection")
            << QList<ConnectionKind>{ConnectionKind::Mobile} << true << true;
        QTest::newRow("mobile, wifi only") << QList<ConnectionKind>{ConnectionKind::Mobile} << false << false;
        QTest::newRow("wifi, wifi only") << QList<ConnectionKind>{ConnectionKind::Wifi} << false << true;
        QTest::newRow("ethernet, wifi only")
            << QList<ConnectionKind>{ConnectionKind::Ethernet} << false << true;
    }
    void connectionRule() {
        QFETCH(QList<ConnectionKind>, kinds);
        QFETCH(bool, anyConnection);
        QFETCH(bool, uploads);
        World w;
        w.h->monitor->kinds = kinds;
        // The setting is written before the pass starts. True allows every kind of connection,
        // while false leaves Wifi and Ethernet.
        QVERIFY(w.h->config->setBackgroundUpload(anyConnection).ok());
        const QString file = w.makeFile("a.jpg", 300);
        w.enqueue({file});
        QSignalSpy progress(w.h->engine.get(), &ISyncEngine::progress);
        w.run();
        QCOMPARE(w.row(file).status, uploads ? UploadStatus::completed : UploadStatus::queued);
        QCOMPARE(w.store().media.size(), uploads ? 1 : 0);
        // Holds for the cases without an upload too: listeners see the pass begin and end even
        // when the connection rule lets nothing through.
        QVERIFY(progress.count() >= 2);
        QCOMPARE(progress.first().first().value<UploadProgressEntity>().running, true);
        QCOMPARE(progress.last().first().value<UploadProgressEntity>().running, false);
    }

    void expiredSessionEndsThePassWithoutFailingRows() {
        World w;
        const QString first = w.makeFile("a.jpg", 300, 'a');
        const QString second = w.makeFile("b.jpg", 300, 'b');
        w.enqueue({first});
        w.h->clock->advance(2000);
        w.enqueue({second});
        // Expires on the server only, so the engine still holds the token and learns of it from
        // the answer to its first upload.
        w.server->state<StandinAuthStore>().expireToken(w.token);
        w.run();
        for (const QString& path : {first, second}) {
            const UploadQueueRow row = w.row(path);
            QCOMPARE(row.status, UploadStatus::queued);
            // The refusal is no fault of the file, so it costs no attempt and leaves no error
            // text. Both rows can go again after signing in.
            QCOMPARE(row.attempts, qint64(0));
            QCOMPARE(row.lastError, std::optional<QString>());
        }
        // The first refusal ends the pass; the second row is not even tried.
        QCOMPARE(w.requestCount("POST", QStringLiteral("/sync/upload")), 1);
        QVERIFY(!w.h->engine->isRunning());
        // Signed out now: a start sends nothing.
        w.server->clearRequests();
        w.run();
        QCOMPARE(w.requestCount("POST", QStringLiteral("/sync/")), 0);
        // Signed in again, both go.
        await(w.h->tokens->setAuthToken(w.server->state<StandinAuthStore>().issueToken(w.accountId)));
        w.run();
        QCOMPARE(w.row(first).status, UploadStatus::completed);
        QCOMPARE(w.row(second).status, UploadStatus::completed);
    }

    void outOfRangeChunkSizeIsRefused() {
        World w;
        // The server dictates a chunk size of 512 MiB for a 16 MiB file. The engine refuses the
        // value before it sends any chunk, hence no PUT at all.
        w.store().fixedChunkSize = 512LL * 1024 * 1024;
        const QString large = w.makeFile("big.mov", 16LL * 1024 * 1024);
        w.enqueue({large});
        QSignalSpy errors(w.h->engine.get(), &ISyncEngine::errors);
        w.run();
        QCOMPARE(w.row(large).status, UploadStatus::failed);
        QCOMPARE(w.row(large).lastError, std::optional<QString>(QStringLiteral("Unexpected error")));
        QCOMPARE(w.requestCount("PUT", QStringLiteral("/sync/uploads/")), 0);
        // Signalled to listeners as well as stored in the row, unlike a chunk conflict, which
        // stays with its row.
        QCOMPARE(errors.count(), 1);
    }

    void changedFileQueuedAgainIsFingerprintedAgain() {
        World w;
        const QString file = w.makeFile("a.jpg", 400, 'a');
        w.enqueue({file});
        w.server->setFault(QStringLiteral("/sync/upload"), StandinFault{.status = 500, .times = 1});
        w.run();
        QCOMPARE(w.row(file).status, UploadStatus::failed);
        // The failed row still carries the fingerprint of the old content. Reusing it would label
        // the new bytes with the wrong hash.
        const QString oldHash = *w.row(file).fileHash;
        // The user edits the file, then sends it again.
        QFile f(file);
        // WriteOnly truncates the file, so the 400 old bytes are gone and the 900 new ones are its
        // whole content.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(900, 'x'));
        // Sets the modification time a minute ahead, so the change shows even when both writes
        // fall within the same tick of the file system's clock.
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
        f.close();
        QCOMPARE(w.enqueue({file}), qint64(1));
        w.run();
        const UploadQueueRow row = w.row(file);
        QCOMPARE(row.status, UploadStatus::completed);
        QVERIFY(*row.fileHash != oldHash);
        QCOMPARE(w.store().media.value(*row.mediaFileId).hash, sha256(QByteArray(900, 'x')));
        // The size is taken again together with the fingerprint; the row no longer says 400.
        QCOMPARE(row.sizeBytes, qint64(900));
    }

    void fileDeletedOnTheServerBecomesSendableAgain() {
        World w;
        const QString file = w.makeFile("a.jpg", 400);
        w.enqueue({file});
        w.run();
        const qint64 media = *w.row(file).mediaFileId;
        standinDeleteSyncMedia(*w.server, media);
        // Settled for more than an hour.
        w.h->clock->advance(2LL * 3600 * 1000);
        // Awaited, so the check has written its result before the row is read. The row is old
        // enough by then, since the clock stands two hours after the upload.
        await(w.h->engine->reconcileNow());
        UploadQueueRow row = w.row(file);
        QCOMPARE(row.status, UploadStatus::failed);
        QCOMPARE(row.lastError, std::optional<QString>(QStringLiteral("No longer on the server")));
        QCOMPARE(row.mediaFileId, std::optional<qint64>());
        // This is what allows the next enqueue to count the file: a locked asset would be skipped.
        QVERIFY(!locksAsset(row.status));
        QCOMPARE(w.enqueue({file}), qint64(1));
        w.run();
        QCOMPARE(w.row(file).status, UploadStatus::completed);
        // A new media id shows that the file was really uploaded again and not matched to the
        // deleted entry.
        QVERIFY(*w.row(file).mediaFileId != media);
    }

    void fullReconcileRunsAtMostEverySixHours_data() {
        QTest::addColumn<qint64>("sinceLastMs");
        QTest::addColumn<bool>("checks");
        // The value -1 makes the test remove the stored time altogether, the state of an
        // installation that has never reconciled.
        QTest::newRow("never") << qint64(-1) << true;
        // That is 359 minutes, or 21,540,000 ms, one minute short of the limit. The next row sits
        // exactly on it at 21,600,000 ms and already triggers the check.
        QTest::newRow("5h59m") << qint64((5 * 60 + 59) * 60 * 1000LL) << false;
        QTest::newRow("6h") << qint64(6 * 3600 * 1000LL) << true;
    }
    void fullReconcileRunsAtMostEverySixHours() {
        QFETCH(qint64, sinceLastMs);
        QFETCH(bool, checks);
        World w;
        const QString file = w.makeFile("a.jpg", 400);
        w.enqueue({file});
        w.run();
        // Ages the uploaded row past the hour it needs to count as settled. Without this there
        // would be nothing to check in any of the cases.
        w.h->clock->advance(2LL * 3600 * 1000);
        // Sets the last time only after the first pass, so that whatever that pass stored is
        // replaced by the value under test.
        if (sinceLastMs >= 0)
            QVERIFY(
                w.h->config->setLastReconcileAt(QDateTime::fromMSecsSinceEpoch(w.h->clock->now - sinceLastMs))
                    .ok());
        else
            QVERIFY(w.h->prefs->remove(SyncConfigServiceImpl::kLastReconcileKey));
        w.server->clearRequests();
        w.run();
        // The check can outlast the pass that started it, so its end is awaited before requests
        // are counted.
        QTRY_VERIFY(!w.h->engine->isReconciling());
        QCOMPARE(w.server->requestsTo(QStringLiteral("/sync/check")).size(), checks ? 1 : 0);
        // Compared in whole seconds, so the test does not depend on the stored time keeping its
        // milliseconds.
        if (checks)
            QCOMPARE(w.h->config->lastReconcileAt()->toMSecsSinceEpoch() / 1000, w.h->clock->now / 1000);
    }

    void albumReconcileAsksPerFile() {
        World w;
        const QString kept = w.makeFile("a.jpg", 400, 'a');
        const QString lost = w.makeFile("b.jpg", 400, 'b');
        w.enqueue({kept, lost});
        w.run();
        standinDeleteSyncMedia(*w.server, *w.row(lost).mediaFileId);
        w.h->clock->advance(2LL * 3600 * 1000);
        await(w.h->engine->reconcileAssets({kept, lost}));
        // One request per file, unlike the full check, which asks "/sync/check" once. The kept
        // file is asked about too and stays completed.
        QCOMPARE(w.server->requestsTo(QStringLiteral("/media/check-hash")).size(), 2);
        QCOMPARE(w.row(kept).status, UploadStatus::completed);
        QCOMPARE(w.row(lost).status, UploadStatus::failed);
    }

    // A gallery starts an album's check and moves on; signing out may end the engine before the
    // database answers. The check must stop there, not go on through the engine that is gone.
    void albumReconcileOutlivedByItsEngineStops() {
        World w;
        const QString file = w.makeFile("a.jpg", 400);
        w.enqueue({file});
        w.run();
        // Remembers how long the log is now, so only entries written after this point are
        // examined.
        const auto before = w.h->logger->entries().size();
        // The database is kept busy until the engine has gone, so no answer can come first.
        QSemaphore gate;
        // The semaphore starts empty, so this job blocks the database until the gate is released.
        // The queries of the album check have to wait behind it.
        QCoro::Task<int> busy = w.h->db->run<int>([&gate](SqlConnection&) {
            gate.acquire();
            return 0;
        });
        // Started but not awaited, as a gallery would do it. The task object is kept alive, so it
        // is the engine's end that must stop the check and not the task's destruction.
        [[maybe_unused]] QCoro::Task<void> started = w.h->engine->reconcileAssets({file});
        // The order matters: the engine goes while the database is still blocked, and the gate
        // opens only afterwards. The other way round, the check could finish normally and the test
        // would prove nothing.
        w.h->engine.reset();
        gate.release();
        await(std::move(busy));
        // Gives a check that wrongly went on time to log or send something before the two
        // conditions below are tested.
        QTest::qWait(300);
        for (const LogEntry& entry : w.h->logger->entries().mid(before))
            QVERIFY2(!entry.message.contains(QStringLiteral("album reconcile")), qPrintable(entry.message));
        QCOMPARE(w.server->requestsTo(QStringLiteral("/media/check-hash")).size(), 0);
    }

    void forgetReleasesRowsOfDeletedMedia() {
        World w;
        const QString file = w.makeFile("a.jpg", 400);
        w.enqueue({file});
        w.run();
        // Rows are found by media id and not by path, since the caller knows only what was deleted
        // on the server.
        await(w.h->engine->forgetMedia({*w.row(file).mediaFileId}));
        QCOMPARE(w.row(file).status, UploadStatus::failed);
        QCOMPARE(w.row(file).lastError, std::optional<QString>(QStringLiteral("Deleted from the stowen")));
    }

    void quotaQuestion() {
        World w;
        // With a quota of 100 and nothing stored yet, the 50 bytes asked about fit.
        w.store().quotaBytes.insert(w.accountId, 100);
        const Result<UploadQuotaEntity> quota = await(
            w.h->repository->checkUploadQuota(std::nullopt, std::nullopt, 50, QStringLiteral("personal")));
        QVERIFY(quota.ok());
        QCOMPARE(quota.value().quotaBytes, qint64(100));
        QVERIFY(quota.value().fits(50));
        // The size must reach the server as a query item, because the server works out its verdict
        // from it.
        QCOMPARE(w.server->requestsTo(QStringLiteral("/sync/quota"))
                     .first()
                     .query.queryItemValue("incoming_bytes"),
                 QStringLiteral("50"));
    }
};

QTEST_GUILESS_MAIN(TestSyncEngineStandin)
#include "tst_sync_engine_standin.moc"
