// The reader's dates, sizes and durations against exiftool's, on files made by ImageMagick and ffmpeg.

#include "data/local_gallery/media_metadata_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Runs a tool to its end and reduces the outcome to one bool. A program that cannot start or is
// still running after 60 seconds makes waitForFinished return false. The exit code means something
// only after a normal exit, so a crash is ruled out before it is read.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

// initTestCase makes the media files and reads exiftool's tags for them once. The table-driven
// tests then only look those tags up and call the reader on the same files. QtTest runs
// initTestCase first, and a skip or failure there keeps the other tests from running.
class TestMetadataCrossCheck : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The keys are bare names, so "./mm.jpg" from exiftool is found as "mm.jpg". A name that is
    // not here yields an empty object, whose sizes read as 0.
    QHash<QString, QJsonObject> m_exiftool; // file name -> exiftool's tags

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() {
        for (const char* tool : {"convert", "exiftool", "ffmpeg"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        struct Photo {
            QString name, size, order, date;
        };
        // Width and height differ in each row, so a reader that swaps them fails. An empty date
        // means that no EXIF date is written; the two dated files cover both EXIF byte orders.
        const QList<Photo> photos{
            {"mm.jpg", "640x480", "MM", "2023:07:15 18:30:05"},
            {"ii.jpg", "321x123", "II", "2019:02:28 23:59:59"},
            {"plain.jpg", "50x40", "", ""},
            {"p.png", "300x200", "", ""},
            {"g.gif", "123x45", "", ""},
            {"b.bmp", "77x66", "", ""},
            {"w.webp", "400x300", "", ""},
        };
        for (const auto& photo : photos) {
            QVERIFY(run("convert", {"-size", photo.size, "xc:red", path(photo.name)}));
            if (!photo.date.isEmpty())
                QVERIFY(run("exiftool", {"-q", "-overwrite_original", "-n", "-ExifByteOrder=" + photo.order,
                                         "-DateTimeOriginal=" + photo.date, path(photo.name)}));
        }
        // 7.5 seconds tells rounding down from rounding to nearest: the expected duration is 7,
        // not 8.
        QVERIFY(
            run("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                           "-t", "7.5", "-metadata", "creation_time=2022-03-04T05:06:07Z", path("v.mp4")}));
        QVERIFY(
            run("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                           "-t", "3", "-metadata", "creation_time=2015-10-21T16:29:00Z", path("v.mov")}));
        QProcess exiftool;
        exiftool.setWorkingDirectory(m_dir.path());
        exiftool.start("exiftool", {"-j", "-n", "-ImageWidth", "-ImageHeight", "-DateTimeOriginal",
                                    "-CreateDate", "-Duration", "-FileType", "."});
        QVERIFY(exiftool.waitForFinished(60000));
        const auto files = QJsonDocument::fromJson(exiftool.readAllStandardOutput()).array();
        for (const auto& value : files) {
            const QJsonObject object = value.toObject();
            m_exiftool.insert(QFileInfo(object.value("SourceFile").toString()).fileName(), object);
        }
        // Seven photos and two videos must give nine entries; a file that exiftool left out would
        // show here.
        QCOMPARE(m_exiftool.size(), photos.size() + 2);
    }

    void photos_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"mm.jpg", "ii.jpg", "plain.jpg", "p.png", "g.gif", "b.bmp", "w.webp"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void photos() {
        QFETCH(QString, name);
        const QJsonObject tags = m_exiftool.value(name);
        const auto size = MediaMetadataReader::imageDimensions(path(name));
        QVERIFY(size);
        QCOMPARE(size->width, tags.value("ImageWidth").toInteger());
        QCOMPARE(size->height, tags.value("ImageHeight").toInteger());
        const auto date = MediaMetadataReader::imageCaptureDate(path(name));
        const QString expected = tags.value("DateTimeOriginal").toString();
        // The date must be present on both sides or on neither: for plain.jpg the missing tag
        // reads as an empty string, so the reader must return no date.
        QCOMPARE(date.has_value(), !expected.isEmpty());
        if (date)
            QCOMPARE(date->toString("yyyy:MM:dd HH:mm:ss"), expected);
    }

    void videos_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("mp4") << QStringLiteral("v.mp4");
        QTest::newRow("mov") << QStringLiteral("v.mov");
    }
    void videos() {
        QFETCH(QString, name);
        const QJsonObject tags = m_exiftool.value(name);
        // exiftool prints QuickTime times as stored, in UTC.
        const auto created = MediaMetadataReader::videoCreationDate(path(name));
        QVERIFY(created);
        // The reader's time is turned to UTC before formatting, so the result does not depend on
        // the machine's time zone. For v.mp4 both sides should read 2022:03:04 05:06:07.
        QCOMPARE(created->toUTC().toString("yyyy:MM:dd HH:mm:ss"), tags.value("CreateDate").toString());
        QCOMPARE(MediaMetadataReader::videoDurationSeconds(path(name)),
                 qint64(std::floor(tags.value("Duration").toDouble())));
    }
};

QTEST_GUILESS_MAIN(TestMetadataCrossCheck)
#include "tst_metadata_crosscheck.moc"
