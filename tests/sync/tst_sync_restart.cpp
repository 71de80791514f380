// A client killed in the middle of a chunked upload and started again: it resumes the server's
// session, sends only the chunks the server still misses, and loses no row.
#include "async_test.h"
#include "sync_engine_harness.h"

#include "standin_auth.h"
#include "standin_server.h"
#include "standin_sync.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestSyncRestart : public QObject {
    Q_OBJECT
private slots:
    void killedMidUploadResumesWithTheMissingChunks() {
        QTemporaryDir dir;
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        auto& auth = server.state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.org"),
                                                  QStringLiteral("Secret#123"));
        const QString token = auth.issueToken(account.id);

        // 40 MiB of varied bytes, and a small file queued after it.
        const QString large = dir.filePath(QStringLiteral("big.mov"));
        QByteArray content(40 * 1024 * 1024, Qt::Uninitialized);
        // Fills each byte of the uninitialised buffer. The i * 7 part repeats every 256 bytes, and
        // i / 4096 shifts it by one per block: byte 0 is 0, while byte 4096 is 1.
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char((i * 7 + i / 4096) & 0xff);
        {
            // The inner scope closes the file, so its buffered bytes are written out before
            // anything reads it.
            QFile f(large);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QString small = dir.filePath(QStringLiteral("small.jpg"));
        {
            QFile f(small);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1234, 's'));
        }
        const QString dbPath = dir.filePath(QStringLiteral("kestrine_sync.sqlite"));
        {
            // This harness only fills the queue. It is destroyed at the end of the block, before
            // the child opens the same database.
            SyncEngineHarness h(dbPath, server.baseUrl());
            const QDateTime created = QDateTime::fromSecsSinceEpoch(1700000000);
            QList<EnqueueRequestEntity> first{
                {large, QStringLiteral("big.mov"), content.size(), created, {}, {}, {}}};
            QCOMPARE(await(h.repository->enqueue(first)).value(), qint64(1));
            // Moves the harness clock on so that the two enqueue calls do not share one time.
            h.clock->advance(5000);
            QList<EnqueueRequestEntity> second{
                {small, QStringLiteral("small.jpg"), 1234, created, {}, {}, {}}};
            QCOMPARE(await(h.repository->enqueue(second)).value(), qint64(1));
        }

        // The answer to chunk 4 is held back (the chunk itself is stored), so the kill lands mid-upload.
        server.setFault(QStringLiteral("/sync/uploads/1/chunks/4"),
                        StandinFault{.delayMs = 20000, .times = 1});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both runs get this same environment and the same two arguments, so the database and the
        // server are all that carries progress from one to the other.
        env.insert(QStringLiteral("QUILLANE_TEST_TOKEN"), token);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(SYNC_ENGINE_CHILD), {dbPath, server.baseUrl().toString()});
        QVERIFY(child.waitForStarted());
        auto& store = server.state<StandinSyncStore>();
        // Five stored chunks are numbers 0 to 4, so the child is now waiting for the delayed
        // answer. The wait keeps this thread's event loop turning.
        QTRY_VERIFY_WITH_TIMEOUT(store.sessions.contains(1) && store.sessions.value(1).chunks.size() >= 5,
                                 20000);
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished(5000));
        // A crash exit shows that the kill ended the child, not a normal finish.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Still exactly five: nothing beyond chunk 4 was sent while its answer was pending. No
        // media exists yet either, so the small file has not gone through.
        QCOMPARE(store.sessions.value(1).chunks.size(), 5);
        QCOMPARE(store.media.size(), 0);

        server.clearFaults();
        QProcess again;
        again.setProcessEnvironment(env);
        again.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        again.start(QStringLiteral(SYNC_ENGINE_CHILD), {dbPath, server.baseUrl().toString()});
        QVERIFY(again.waitForStarted());
        // Polls the state because waitForFinished() would block this thread without running its
        // event loop.
        QTRY_VERIFY_WITH_TIMEOUT(again.state() == QProcess::NotRunning, 60000);
        QCOMPARE(again.exitCode(), 0);

        // The second run read the session's missing list and sent only chunks 5, 6 and 7.
        QList<qint64> sent;
        // The request log spans both runs, and the last path segment is the chunk number:
        // "/sync/uploads/1/chunks/4" gives 4. Had the second run sent chunk 4 again, the list
        // would hold two 4s and the comparison would fail.
        for (const StandinRequest& r : server.requests())
            if (r.method == "PUT")
                sent.append(r.path.section(QLatin1Char('/'), -1).toLongLong());
        QCOMPARE(sent, (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(store.sessions.size(), 1);
        QCOMPARE(server.requestsTo(QStringLiteral("/sync/uploads")).size(), 1); // one session created
        QCOMPARE(store.media.size(), 2);
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());

        // Opened only after the second child has exited, to read what it left in the database.
        SyncEngineHarness h(dbPath, server.baseUrl());
        const QList<UploadQueueRow> rows = await(
            h.queue->getByStatuses({UploadStatus::queued, UploadStatus::uploading, UploadStatus::paused,
                                    UploadStatus::completed, UploadStatus::failed, UploadStatus::duplicate}));
        // Two rows over the six listed statuses mean that neither file was lost or queued twice;
        // the loop then requires each to be completed and linked to media on the server.
        QCOMPARE(rows.size(), 2);
        for (const UploadQueueRow& row : rows) {
            QCOMPARE(row.status, UploadStatus::completed);
            QVERIFY(row.mediaFileId && store.media.contains(*row.mediaFileId));
        }
        // The file path given at enqueue serves as the asset id here. The server's hash and the
        // row's own hash must both equal the one computed from the original bytes, which shows
        // that the chunks of two runs were joined correctly.
        const UploadQueueRow big = *await(h.queue->findByAssetId(large));
        QCOMPARE(store.media.value(*big.mediaFileId).hash, expected);
        QCOMPARE(big.fileHash, std::optional<QString>(expected));
        QCOMPARE(await(h.meta->readRow()).filesSyncedCount, qint64(2));
    }
};

QTEST_GUILESS_MAIN(TestSyncRestart)
#include "tst_sync_restart.moc"
