// Wall-clock times without a zone across both daylight-saving changes of 2024 in Europe/Berlin
// (31 March 02:00 → 03:00, 27 October 03:00 → 02:00), as the helper, the photo metadata reader and
// the gallery's reader of "shot_at" read them.
#include "core/services/local_wall_time.h"
#include "data/global_gallery/gallery_models.h"
#include "data/local_gallery/media_metadata_reader.h"
#include "media_fixtures.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using namespace fixtures;

namespace {
// The year is fixed to 2024, the one whose clock changes the tests rely on.
QDateTime utc(int month, int day, int hour, int minute) {
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), Qt::UTC);
}
} // namespace

class TestDaylightSavingTimes : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // The zone has to be set before the first local time conversion; tzset() makes the C library
    // read the changed variable. Without it the expected instants would depend on the machine's
    // own zone.
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void wallTimes_data() {
        QTest::addColumn<QDateTime>("wall");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QTime>("shown");
        // Held as UTC so that Qt keeps 02:30 on 31 March as written; as a local time it would
        // already fall into the gap here.
        const auto wall = [](int month, int day, int hour, int minute) {
            return QDateTime(QDate(2024, month, day), QTime(hour, minute), Qt::UTC); // only its fields count
        };
        QTest::newRow("winter time") << wall(1, 15, 12, 0) << utc(1, 15, 11, 0) << QTime(12, 0);
        QTest::newRow("just before the spring gap") << wall(3, 31, 1, 59) << utc(3, 31, 0, 59) << QTime(1, 59);
        // A time in the gap is read with the winter offset of one hour: 02:30 becomes 01:30 UTC,
        // which the clock shows as 03:30. Hence 02:00 and 03:00 below share the instant 01:00 UTC.
        QTest::newRow("start of the spring gap") << wall(3, 31, 2, 0) << utc(3, 31, 1, 0) << QTime(3, 0);
        QTest::newRow("inside the spring gap") << wall(3, 31, 2, 30) << utc(3, 31, 1, 30) << QTime(3, 30);
        QTest::newRow("just after the spring gap") << wall(3, 31, 3, 0) << utc(3, 31, 1, 0) << QTime(3, 0);
        QTest::newRow("summer time") << wall(7, 1, 12, 0) << utc(7, 1, 10, 0) << QTime(12, 0);
        // Summer time still applies, so two hours come off and the UTC date is the day before.
        QTest::newRow("before the autumn change") << wall(10, 27, 1, 30) << utc(10, 26, 23, 30) << QTime(1, 30);
        QTest::newRow("after the autumn change") << wall(10, 27, 3, 30) << utc(10, 27, 2, 30) << QTime(3, 30);
    }
    void wallTimes() {
        QFETCH(QDateTime, wall);
        QFETCH(QDateTime, instant);
        QFETCH(QTime, shown);
        const auto read = localWallTime(wall.date(), wall.time());
        QVERIFY(read && read->isValid());
        QCOMPARE(read->timeSpec(), Qt::LocalTime);
        QCOMPARE(read->toUTC(), instant);
        QCOMPARE(read->time(), shown);
    }

    // On this day 02:30 happens at 00:30 UTC in summer time and again at 01:30 UTC in winter time.
    // Either is accepted, so the test does not pin down which one is chosen.
    void repeatedAutumnHourIsOneOfItsTwoInstants() {
        const auto read = localWallTime(QDate(2024, 10, 27), QTime(2, 30));
        QVERIFY(read && read->isValid());
        QCOMPARE(read->time(), QTime(2, 30));
        QVERIFY(read->toUTC() == utc(10, 27, 0, 30) || read->toUTC() == utc(10, 27, 1, 30));
    }

    // Contrast with the gap: a time the clock skips is moved, but a date or time that does not
    // exist at all (30 February, 24:00) gives an empty result.
    void invalidInputsGiveNothing() {
        QVERIFY(!localWallTime(QDate(2024, 2, 30), QTime(10, 0)));
        QVERIFY(!localWallTime(QDate(2024, 3, 31), QTime(24, 0)));
    }

    // Just `original` is set, and the Exif text has no offset, so the same gap rule must apply:
    // 02:30 is read as 01:30 UTC.
    void photoTakenInsideTheGapKeepsItsDate() {
        const QString path = m_dir.filePath(QStringLiteral("gap.jpg"));
        writeFile(path, exifJpeg(true, {QByteArray("2024:03:31 02:30:00"), {}, {}, true}));
        const auto taken = MediaMetadataReader::imageCaptureDate(path);
        QVERIFY(taken && taken->isValid());
        QCOMPARE(taken->toUTC(), utc(3, 31, 1, 30));
    }

    void shotAtWithoutZoneInsideTheGapIsReadable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("instant");
        QTest::newRow("inside the spring gap") << "2024-03-31T02:30:00" << utc(3, 31, 1, 30);
        // Also covers a space instead of "T" and a time without seconds.
        QTest::newRow("start of the spring gap") << "2024-03-31 02:00" << utc(3, 31, 1, 0);
        QTest::newRow("after the autumn change") << "2024-10-27T03:30:00" << utc(10, 27, 2, 30);
    }
    void shotAtWithoutZoneInsideTheGapIsReadable() {
        QFETCH(QString, text);
        QFETCH(QDateTime, instant);
        const QJsonObject json{{"id", 7}, {"file_hash", "abc"}, {"file_type", "image"}, {"width", 10},
                               {"height", 10}, {"duration_sec", 0}, {"thumb_url", "/t/7"}, {"file_url", "/f/7"},
                               {"shot_at", text}};
        const MediaFile file = MediaFile::fromJson(json);
        // Checked before use, since a text that could not be read would leave no value to convert.
        QVERIFY(file.shotAt && file.shotAt->isValid());
        QCOMPARE(file.shotAt->toUTC(), instant);
    }
};

QTEST_GUILESS_MAIN(TestDaylightSavingTimes)
#include "tst_daylight_saving_times.moc"
