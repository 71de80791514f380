// Decoding and encoding of the edited photo against real files: EXIF orientation, the kept
// metadata read back with exiftool (from a JPEG and from a HEIC), every accepted source type, large
// photos and refused bytes.
#include "photo_editor_fixtures.h"

#include "core/media/heif_decoder.h"
#include "data/local_gallery/media_metadata_reader.h"
#include "heic_fixture.h"
#include "presentation/photo_editor/photo_image_codec.h"

#include <QBuffer>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace PhotoFixtures;

// Each test builds its source bytes in memory, decodes them with PhotoImageCodec and checks the
// size and one pixel of the marked red corner. Where encoding matters, the decoded image goes back
// through encode() together with the source bytes, which supply the metadata. The result is
// written to the temporary directory, where exiftool, a separate program, reads the tags, so the
// codec is not checked against itself.
class TstPhotoImageCodec : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    static QByteArray encoded(const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        // High quality keeps the red corner close enough to pure red for the pixel checks.
        writer.setQuality(95);
        // A failed write gives empty bytes instead of a partly written picture.
        return writer.write(image) ? bytes : QByteArray();
    }
    // Returns the program's output, or a text starting with "FAILED: " when it can't be started,
    // takes over a minute or exits with an error. Callers check for that prefix; in a comparison
    // of tags it simply doesn't match.
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("FAILED: ") + QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The file is closed when the function returns, so another program can read all of it from the
    // path. A name used again replaces the earlier content.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // With -s3 exiftool prints the bare value, and with -n it leaves numbers as they are, so an
    // upright photo gives "1" and not a description. A tag that isn't there gives an empty string.
    QString tag(const QString& path, const QString& name) {
        return run(QStringLiteral("exiftool"),
                   {QStringLiteral("-s3"), QStringLiteral("-n"), QLatin1Char('-') + name, path});
    }

private slots:
    // Covers the full round trip of a turned photo: the pixels must come out upright, the tags
    // must survive, and those that describe the pixels must fit the new ones.
    void orientationSixComesOutUprightWithItsMetadata() {
        // A camera photo stored sideways: orientation 6 means "turn clockwise to view".
        const QString path = write(QStringLiteral("camera.jpg"), encoded(markedImage(60, 40), "jpeg"));
        const QString tagged =
            run(QStringLiteral("exiftool"),
                {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-n"),
                 QStringLiteral("-Orientation=6"), QStringLiteral("-DateTimeOriginal=2021:07:14 10:20:30"),
                 QStringLiteral("-Make=Quillcam"), QStringLiteral("-Model=QC-1"),
                 QStringLiteral("-GPSLatitude=48.8584"), QStringLiteral("-GPSLatitudeRef=N"),
                 QStringLiteral("-GPSLongitude=2.2945"), QStringLiteral("-GPSLongitudeRef=E"),
                 QStringLiteral("-XMP-dc:Title=Tower"), QStringLiteral("-IPTC:Keywords=trip"), path});
        QVERIFY2(!tagged.startsWith(QStringLiteral("FAILED")), qPrintable(tagged));
        // Read back after exiftool has changed the file in place, so these bytes carry the tags.
        const QByteArray source = read(path);

        const QImage upright = PhotoImageCodec::decode(source);
        // Turned clockwise, 60 × 40 becomes 40 × 60, and the stored pixel (2, 2) moves to x = 39 -
        // 2 = 37, y = 2. The red corner is therefore looked for at the top right.
        QCOMPARE(upright.size(), QSize(40, 60));
        QVERIFY(near(upright.pixel(37, 2), QColor(255, 0, 0)));

        const QByteArray jpeg = PhotoImageCodec::encode(upright, source);
        QVERIFY(!jpeg.isEmpty());
        const QString out = write(QStringLiteral("edited.jpg"), jpeg);
        // The pixels are already upright; a kept 6 would make a viewer turn them again.
        QCOMPARE(tag(out, QStringLiteral("Orientation")), QStringLiteral("1"));
        QCOMPARE(tag(out, QStringLiteral("DateTimeOriginal")), QStringLiteral("2021:07:14 10:20:30"));
        QCOMPARE(tag(out, QStringLiteral("Make")), QStringLiteral("Quillcam"));
        QCOMPARE(tag(out, QStringLiteral("Model")), QStringLiteral("QC-1"));
        // EXIF holds coordinates as fractions, so reading them back can change the last digits.
        // The start of the number is compared instead of all of it.
        QVERIFY(tag(out, QStringLiteral("GPSLatitude")).startsWith(QStringLiteral("48.858")));
        QVERIFY(tag(out, QStringLiteral("GPSLongitude")).startsWith(QStringLiteral("2.294")));
        // The size tags must describe the upright picture, 40 wide and 60 high, not the stored 60
        // × 40.
        QCOMPARE(tag(out, QStringLiteral("ExifImageWidth")), QStringLiteral("40"));
        QCOMPARE(tag(out, QStringLiteral("ExifImageHeight")), QStringLiteral("60"));
        QCOMPARE(tag(out, QStringLiteral("XMP-dc:Title")), QStringLiteral("Tower"));
        QCOMPARE(tag(out, QStringLiteral("IPTC:Keywords")), QStringLiteral("trip"));
        // Empty means no embedded thumbnail, which could otherwise show the photo as it was before
        // the edit.
        QCOMPARE(tag(out, QStringLiteral("ThumbnailImage")), QString());
        // The output decodes, upright, and is not turned a second time.
        const QImage again = PhotoImageCodec::decode(jpeg);
        QCOMPARE(again.size(), QSize(40, 60));
        QVERIFY(near(again.pixel(37, 2), QColor(255, 0, 0)));
    }

    void sourceTypes_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpeg") << QByteArray("jpeg");
        QTest::newRow("png") << QByteArray("png");
        QTest::newRow("gif") << QByteArray("gif");
        QTest::newRow("webp") << QByteArray("webp");
    }
    void sourceTypes() {
        QFETCH(QByteArray, format);
        // If Qt can write GIF after all, the row goes through the common path below.
        if (format == "gif" && !QImageWriter::supportedImageFormats().contains("gif")) {
            // Qt writes no GIF; ImageMagick makes one.
            const QString png = write(QStringLiteral("s.png"), encoded(markedImage(), "png"));
            const QString gif = m_dir.filePath(QStringLiteral("s.gif"));
            QVERIFY(!run(QStringLiteral("convert"), {png, gif}).startsWith(QStringLiteral("FAILED")));
            const QImage image = PhotoImageCodec::decode(read(gif));
            QCOMPARE(image.size(), QSize(60, 40));
            QVERIFY(near(image.pixel(2, 2), QColor(255, 0, 0)));
            QVERIFY(!PhotoImageCodec::encode(image, read(gif)).isEmpty());
            return;
        }
        // A missing plugin fails the row here with a clear message, before an empty encoding could
        // look like a decoding error.
        QVERIFY2(QImageWriter::supportedImageFormats().contains(format), "image formats plugin installed");
        const QByteArray bytes = encoded(markedImage(), format);
        const QImage image = PhotoImageCodec::decode(bytes);
        QCOMPARE(image.size(), QSize(60, 40));
        QVERIFY(near(image.pixel(2, 2), QColor(255, 0, 0)));
        // Whatever came in, a JPEG goes out.
        const QByteArray jpeg = PhotoImageCodec::encode(image, bytes);
        // These two bytes start every JPEG stream.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
    }

    void heicKeepsItsSizeDateCameraAndPlace() {
        // Made with libheif's encoder, with the EXIF block a phone writes.
        const QByteArray heic = heicWithExif(markedImage(640, 480));
        // An HEVC encoder is optional in libheif, so without one the test is skipped and not
        // failed.
        if (heic.isEmpty())
            QSKIP("no HEVC encoder in this machine's libheif");
        const QImage image = PhotoImageCodec::decode(heic);
        QCOMPARE(image.size(), QSize(640, 480));
        // HEVC is lossy too, so the corner's colour gets an explicit, wide tolerance.
        QVERIFY(near(image.pixel(2, 2), QColor(255, 0, 0), 60));

        const QString out = write(QStringLiteral("edited_heic.jpg"), PhotoImageCodec::encode(image, heic));
        QCOMPARE(tag(out, QStringLiteral("DateTimeOriginal")), QStringLiteral("2021:07:14 10:20:30"));
        QCOMPARE(tag(out, QStringLiteral("Make")), QStringLiteral("Quillcam"));
        QCOMPARE(tag(out, QStringLiteral("Model")), QStringLiteral("QC-1"));
        QVERIFY(tag(out, QStringLiteral("GPSLatitude")).startsWith(QStringLiteral("48.858")));
        QVERIFY(tag(out, QStringLiteral("GPSLongitude")).startsWith(QStringLiteral("2.294")));
        QCOMPARE(tag(out, QStringLiteral("Orientation")), QStringLiteral("1"));
        QCOMPARE(tag(out, QStringLiteral("ExifImageWidth")), QStringLiteral("640"));
        // The application's own reader finds the date and the size.
        QCOMPARE(MediaMetadataReader::imageCaptureDate(out),
                 std::optional<QDateTime>(QDateTime(QDate(2021, 7, 14), QTime(10, 20, 30))));
        // Read from the written file, so the date and size are checked with the application's
        // reader as well as with exiftool.
        QCOMPARE(MediaMetadataReader::imageDimensions(out), std::optional<MediaDimensions>({640, 480}));
    }

    void refusedBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("this is not a picture");
        // Twenty bytes cover the beginning of the header, so the data starts like a JPEG but holds
        // no picture.
        QTest::newRow("cut jpeg") << encoded(markedImage(), "jpeg").left(20);
        // The literal is split because a hex escape takes in every hex digit after it, and the f
        // of "ftyp" is one. The length is given because the text contains zero bytes; it is 24,
        // the same as the box size in the fourth byte (0x18).
        QTest::newRow("fake heic") << QByteArray("\0\0\0\x18"
                                                 "ftypheic\0\0\0\0mif1heic",
                                                 24);
    }
    void refusedBytes() {
        QFETCH(QByteArray, bytes);
        // Refusal is reported as a null image.
        QVERIFY(PhotoImageCodec::decode(bytes).isNull());
    }

    void hundredMegapixelsOpen() {
        // Above Qt's default allocation limit of 256 MB once decoded (10000 × 10000 × 4 bytes).
        QImage big(10000, 10000, QImage::Format_RGB32);
        big.fill(QColor(90, 120, 150));
        const QByteArray bytes = encoded(big, "jpeg");
        // Frees about 400 MB before decoding needs as much again, so the two large images are not
        // held at once.
        big = QImage();
        const QImage image = PhotoImageCodec::decode(bytes);
        QCOMPARE(image.size(), QSize(10000, 10000));
    }
};

QTEST_MAIN(TstPhotoImageCodec)
#include "tst_photo_image_codec.moc"
