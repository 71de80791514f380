// Pure rules of the backup side: quota verdicts, progress figures, the missing-chunks text, and the
// enqueue rules of the repository on a real database file.
#include "async_test.h"
#include "sync_engine_harness.h"

#include <QTemporaryDir>
#include <QtTest>

// The first three tests work on plain values. The last drives the repository through the harness,
// whose clock and timers move only when the test advances them.
class TestSyncDomain : public QObject {
    Q_OBJECT
private slots:
    void quotaFits_data() {
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<int>("verdict"); // -1 none, 0 false, 1 true
        QTest::addColumn<qint64>("incoming");
        QTest::addColumn<bool>("fits");
        // A quota of 0 means no limit: a million bytes fit although nothing is reported as
        // available.
        QTest::newRow("no quota") << qint64(0) << qint64(0) << -1 << qint64(1'000'000) << true;
        // The limit is inclusive. With 10 bytes available, 10 incoming bytes fit and the 11 of the
        // next row do not.
        QTest::newRow("room") << qint64(100) << qint64(10) << -1 << qint64(10) << true;
        QTest::newRow("no room") << qint64(100) << qint64(10) << -1 << qint64(11) << false;
        // One byte would fit into the 90 available, yet the explicit false decides. The sums count
        // only when there is no verdict.
        QTest::newRow("verdict wins") << qint64(100) << qint64(90) << 0 << qint64(1) << false;
    }
    void quotaFits() {
        QFETCH(qint64, quota);
        QFETCH(qint64, available);
        QFETCH(int, verdict);
        QFETCH(qint64, incoming);
        QFETCH(bool, fits);
        // The entity takes the available bytes before the quota, the reverse of the column order
        // above. A verdict of -1 becomes an empty optional, which is different from false.
        UploadQuotaEntity q{available, quota, verdict < 0 ? std::nullopt : std::optional<bool>(verdict == 1)};
        QCOMPARE(q.fits(incoming), fits);
    }

    void progressFigures() {
        // With a total of 0 the result is 0.0, so the division is never made on an empty pass.
        QCOMPARE(UploadProgressEntity{}.progress(), 0.0);
        UploadProgressEntity p{true, 4, 1, 0};
        QCOMPARE(p.progress(), 0.25);
        QCOMPARE(p.remaining(), qint64(3));
        // More completed than total, 3 of 2, is clamped at both ends: the remainder is 0 and not
        // -1, and progress is 1.0 and not 1.5.
        UploadProgressEntity odd{false, 2, 3, 1};
        QCOMPARE(odd.remaining(), qint64(0));
        QCOMPARE(odd.progress(), 1.0);
    }

    void missingChunksText() {
        QCOMPARE(encodeChunkCsv({0, 1, 2}), QStringLiteral("0,1,2"));
        QCOMPARE(encodeChunkCsv({}), QString());
        QCOMPARE(parseChunkCsv(std::nullopt), QList<qint64>());
        QCOMPARE(parseChunkCsv(QString()), QList<qint64>());
        // An empty piece between commas is skipped. Read as a number it could turn into 0, which
        // is a valid chunk index.
        QCOMPARE(parseChunkCsv(QStringLiteral("2,,5")), (QList<qint64>{2, 5}));
    }

    void enqueueRules() {
        QTemporaryDir dir;
        SyncEngineHarness h(dir.filePath(QStringLiteral("q.sqlite")),
                            QUrl(QStringLiteral("http://127.0.0.1:9")));
        const QDateTime created = QDateTime::fromSecsSinceEpoch(1700000000);
        const EnqueueRequestEntity file{
            QStringLiteral("/p/a.jpg"), QStringLiteral("a.jpg"), 10, created, {}, {}, {}};
        // The same asset twice in one batch adds one row, and sending it again while it is queued
        // adds none. The returned number counts what was really queued.
        QList<EnqueueRequestEntity> twice{file, file};
        QCOMPARE(await(h.repository->enqueue(twice)).value(), qint64(1));
        QList<EnqueueRequestEntity> again{file};
        QCOMPARE(await(h.repository->enqueue(again)).value(), qint64(0));

        // A failed row sent again to an album: queued, counters cleared, its place in the order kept.
        const UploadQueueRow row = *await(h.queue->findByAssetId(file.assetId));
        // Each field gets a value that differs from its cleared state, so the checks after the
        // second enqueue can tell a reset from a field that was never set.
        UploadQueueCompanion failed;
        failed.status = UploadStatus::failed;
        failed.sessionId = std::optional<qint64>(7);
        failed.attempts = 3;
        failed.fileHash = std::optional<QString>(QStringLiteral("old"));
        (void)await(h.queue->updateFields(row.id, failed));
        // Moves the clock by a minute, so an enqueue time taken afresh would differ from the
        // original one and the order check below means something.
        h.clock->advance(60'000);
        EnqueueRequestEntity toAlbum = file;
        toAlbum.albumId = 5;
        QList<EnqueueRequestEntity> album{toAlbum};
        QCOMPARE(await(h.repository->enqueue(album)).value(), qint64(1));
        const UploadQueueRow requeued = *await(h.queue->findByAssetId(file.assetId));
        QCOMPARE(requeued.status, UploadStatus::queued);
        QCOMPARE(requeued.albumId, std::optional<qint64>(5));
        QCOMPARE(requeued.attempts, qint64(0));
        QCOMPARE(requeued.sessionId, std::optional<qint64>());
        QCOMPARE(requeued.enqueuedAt, row.enqueuedAt);
        // Taken again from the file: it may have changed since it failed.
        QCOMPARE(requeued.fileHash, std::optional<QString>());

        // The states map, and the watch that delivers it debounced.
        const Result<UploadStatesMap> states =
            await(h.repository->getUploadStates({file.assetId, QStringLiteral("/x")}));
        // The unknown "/x" gets no entry at all, so a caller can tell "never queued" from any real
        // state.
        QCOMPARE(states.value().size(), 1);
        QCOMPARE(states.value().value(file.assetId), UploadStatus::queued);
        QList<UploadStatesMap> seen;
        SyncWatchHandle watch =
            h.repository->watchUploadStates({}, [&seen](const UploadStatesMap& m) { seen.append(m); });
        QCoreApplication::processEvents();
        QCOMPARE(seen.size(), 0);
        // The debounce is 500 ms: nothing arrives at 499, and one more millisecond delivers
        // exactly one map.
        h.timers->advance(499);
        QCOMPARE(seen.size(), 0);
        h.timers->advance(1);
        QCOMPARE(seen.size(), 1);
        // The watch was given no asset ids, so its map is empty although a queued row exists.
        QVERIFY(seen.first().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSyncDomain)
#include "tst_sync_domain.moc"
