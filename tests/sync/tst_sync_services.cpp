/*
 * Checks file fingerprints against hashes computed directly from the same bytes, and sync settings
 * against an in-memory preferences store. The fingerprint tests write real files into one
 * temporary directory shared by the whole class, so each uses its own file names. Each test builds
 * its own service, and the settings tests also build a new store, so no setting carries over.
 * Asynchronous results are unwrapped by awaitOrThrow, which turns a failure into an exception.
 */
#include "await_or_throw.h"
#include "fakes.h"

#include "data/sync/services/file_hash_service.h"
#include "data/sync/services/sync_config_service.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono;

namespace {
// Truncates what was there, so a shorter text leaves no old tail, and closes the file before
// returning so that a reader sees all the bytes. Returning the path lets a call stand where the
// path is needed.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    return path;
}
// Hashes the whole buffer in one go, independently of the service under test.
QString reference(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
} // namespace

class TestSyncServices : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void fingerprints_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("x");
        QTest::newRow("1 MiB") << QByteArray(1024 * 1024, 'a');
        // The extra byte sits at index 1048576 and differs from the rest, so a reading that
        // stopped at 1 MiB would give another hash.
        QByteArray big(1024 * 1024 + 1, 'b');
        big[1024 * 1024] = 'z';
        QTest::newRow("1 MiB + 1 byte") << big;
    }
    void fingerprints() {
        QFETCH(QByteArray, content);
        FileHashServiceImpl service;
        // The row's name becomes the file name, which keeps the rows' files apart.
        const QString path = writeFile(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag())), content);
        const QString hash = awaitOrThrow(service.sha256OfFile(path));
        QCOMPARE(hash, reference(content));
        QCOMPARE(hash.size(), 64);
        // A SHA-256 digest has 32 bytes, hence 64 hex digits; upper case is refused.
        QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(hash).hasMatch());
        if (content.isEmpty())
            QCOMPARE(hash,
                     QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void changedFileIsFingerprintedAgain() {
        // One service instance serves all three requests, so a result remembered from an earlier
        // one would show up as a wrong hash.
        FileHashServiceImpl service;
        const QString path = writeFile(m_dir.filePath("changing"), "first version");
        QCOMPARE(awaitOrThrow(service.sha256OfFile(path)), reference("first version"));
        // Same size, other bytes, another modification time.
        writeFile(path, "other version");
        // Both texts are 13 bytes long, and two quick writes may get the same timestamp. Setting
        // the time 5 seconds ahead makes sure that it differs.
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        f.close();
        QCOMPARE(awaitOrThrow(service.sha256OfFile(path)), reference("other version"));
        // Other size.
        writeFile(path, "longer third version");
        QCOMPARE(awaitOrThrow(service.sha256OfFile(path)), reference("longer third version"));
    }

    // A second request for a file whose reading is under way shares it; one for a file changed since
    // that reading started reads it again.
    void readingsUnderWayAreShared() {
        FileHashServiceImpl service;
        const QByteArray first(3 * 1024 * 1024, 'q');
        const QString path = writeFile(m_dir.filePath("shared"), first);
        // Both requests are made before either is awaited. The second is awaited first, so its
        // result must not depend on the caller having collected the first.
        QCoro::Task<QString> one = service.sha256OfFile(path);
        QCoro::Task<QString> two = service.sha256OfFile(path);
        QCOMPARE(awaitOrThrow(std::move(two)), reference(first));
        QCOMPARE(awaitOrThrow(std::move(one)), reference(first));

        const QString other = writeFile(m_dir.filePath("changed under way"), first);
        QCoro::Task<QString> before = service.sha256OfFile(other);
        // Rewrites the file from 3 MiB to 14 bytes after the first request was made. What that
        // request returns is left open, since its reading may overlap the write; the later request
        // must see the new text.
        writeFile(other, "a shorter text");
        QCoro::Task<QString> after = service.sha256OfFile(other);
        QCOMPARE(awaitOrThrow(std::move(after)), reference("a shorter text"));
        (void)awaitOrThrow(std::move(before));
        // Asked once more after the older reading has ended, to show that its late result did not
        // replace the newer one.
        QCOMPARE(awaitOrThrow(service.sha256OfFile(other)), reference("a shorter text"));
    }

    void missingFileFails() {
        FileHashServiceImpl service;
        QVERIFY_THROWS_EXCEPTION(FileSystemError, awaitOrThrow(service.sha256OfFile(m_dir.filePath("nope"))));
    }

    void settingsDefaults() {
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        SyncConfigServiceImpl config(prefs);
        QVERIFY(config.autoSyncOn());
        QVERIFY(config.backgroundUploadOn());
        QCOMPARE(config.autoSyncInterval(), minutes(15));
        QCOMPARE(config.lastAutoSyncAt(), std::nullopt);
        QCOMPARE(config.lastReconcileAt(), std::nullopt);
    }

    // Input is in milliseconds, the stored value in whole minutes. Part minutes are dropped and
    // anything below 15 is raised to it: 90 s becomes 1 and then 15, while 20 min 59 s becomes 20.
    void intervalFloor_data() {
        QTest::addColumn<qint64>("givenMs");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("5 min") << qint64(5 * 60'000) << qint64(15);
        QTest::newRow("90 s") << qint64(90'000) << qint64(15);
        QTest::newRow("20 min 59 s") << qint64(20 * 60'000 + 59'000) << qint64(20);
        QTest::newRow("2 h") << qint64(120 * 60'000) << qint64(120);
    }
    void intervalFloor() {
        QFETCH(qint64, givenMs);
        QFETCH(qint64, stored);
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        SyncConfigServiceImpl config(prefs);
        QVERIFY(config.setAutoSyncInterval(milliseconds(givenMs)).ok());
        QCOMPARE(prefs->getInt(SyncConfigServiceImpl::kIntervalKey), std::optional<qint64>(stored));
        QCOMPARE(config.autoSyncInterval(), minutes(stored));
    }

    void storedBelowFloorReadsAsFloor() {
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        // Writes 7 straight into the store, past the setter and its floor, so the getter has to
        // apply the floor itself.
        prefs->setInt(SyncConfigServiceImpl::kIntervalKey, 7);
        QCOMPARE(SyncConfigServiceImpl(prefs).autoSyncInterval(), minutes(15));
    }

    void changesAfterUserSettingsOnly() {
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        SyncConfigServiceImpl config(prefs);
        QSignalSpy spy(&config, &ISyncConfigService::changes);
        // Set inside the signal handler, so it records whether the new value was already in the
        // store when the change was announced. A listener that reads the settings on this signal
        // relies on that order.
        bool storedWhenAnnounced = false;
        connect(&config, &ISyncConfigService::changes, this,
                [&] { storedWhenAnnounced = prefs->getBool(SyncConfigServiceImpl::kAutoSyncKey) == false; });
        QVERIFY(config.setAutoSync(false).ok());
        QVERIFY(storedWhenAnnounced);
        QVERIFY(!config.autoSyncOn());
        QVERIFY(config.setBackgroundUpload(false).ok());
        QVERIFY(!config.backgroundUploadOn());
        QVERIFY(config.setAutoSyncInterval(minutes(30)).ok());
        // One signal for each of the three user settings. The two timestamps stored below must
        // leave the count at 3.
        QCOMPARE(spy.count(), 3);
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123);
        QVERIFY(config.setLastAutoSyncAt(at).ok());
        QVERIFY(config.setLastReconcileAt(at.addSecs(1)).ok());
        QCOMPARE(spy.count(), 3);
        QCOMPARE(*config.lastAutoSyncAt(), at);
        // The .123 fraction survives the round trip, so times are kept to the millisecond.
        QCOMPARE(config.lastReconcileAt()->toMSecsSinceEpoch(), 1'700'000'001'123);
        // With writes failing, the setter must report the failure and announce nothing, so the
        // count stays at 3.
        prefs->failWrites = true;
        QVERIFY(!config.setAutoSync(true).ok());
        QCOMPARE(spy.count(), 3);
    }
};

QTEST_GUILESS_MAIN(TestSyncServices)
#include "tst_sync_services.moc"
