/*
 * Feeds hand-built images and videos to the header parser and to the file reader, and checks the
 * capture date, dimensions, creation date and duration that come out. Many cases go to
 * media_header through in-memory sources, where the exact length can be set; others write a file
 * and go through MediaMetadataReader, which works on paths and gives local times. In the data
 * tables an invalid date or size, or a creation time of 0, stands for "nothing". The last tests
 * check the limits on long inputs and cut files at each length.
 */
#include "data/local_gallery/media_header_parser.h"
#include "data/local_gallery/media_metadata_reader.h"
#include "media_fixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace fixtures;

namespace {
std::optional<QDateTime> captureOf(const QByteArray& bytes) {
    media_header::MemorySource source(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      std::size_t(bytes.size()));
    const auto c = media_header::imageCaptureTime(source);
    if (!c)
        return std::nullopt;
    // The day is added to the first of the month because the parser lets through a day that the
    // month does not have: 31 April becomes 1 April + 30 days = 1 May, whereas QDate(2023, 4, 31)
    // would be invalid.
    return QDateTime(QDate(c->year, c->month, 1).addDays(c->day - 1), QTime(c->hour, c->minute, c->second));
}
std::optional<media_header::Dimensions> sizeOf(const QByteArray& bytes) {
    media_header::MemorySource source(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      std::size_t(bytes.size()));
    return media_header::imageDimensions(source);
}
QSize qsizeOf(const QByteArray& bytes) {
    const auto d = sizeOf(bytes);
    return d ? QSize(int(d->width), int(d->height)) : QSize();
}
} // namespace

class TestMediaMetadataReader : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

private slots:
    void captureDate_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QDateTime>("expected"); // invalid: nothing
        const QDateTime july(QDate(2023, 7, 15), QTime(18, 30, 5));
        const QByteArray d = "2023:07:15 18:30:05";
        // "II" marks little-endian and "MM" big-endian TIFF data; the rules are checked in both,
        // since the numbers are read differently.
        for (bool little : {true, false}) {
            const char* order = little ? "II" : "MM";
            // The braces hold, in order, the original, the digitized and the plain date, then
            // whether the Exif pointer is written.
            QTest::addRow("%s original", order) << exifJpeg(little, {d, {}, {}, true}) << july;
            QTest::addRow("%s original beats others", order)
                << exifJpeg(little,
                            {d, QByteArray("2020:01:01 00:00:00"), QByteArray("2019:01:01 00:00:00"), true})
                << july;
            QTest::addRow("%s digitized when no original", order)
                << exifJpeg(little, {{}, d, QByteArray("2019:01:01 00:00:00"), true}) << july;
            QTest::addRow("%s datetime without exif pointer", order)
                << exifJpeg(little, {{}, {}, d, false}) << july;
            QTest::addRow("%s zero date", order)
                << exifJpeg(little, {QByteArray("0000:00:00 00:00:00"), {}, {}, true}) << QDateTime();
            // Years from 1990 to 2100 are accepted, both ends included; this row, the next and the
            // two "accepted" ones sit right at the edges.
            QTest::addRow("%s 1989", order)
                << exifJpeg(little, {QByteArray("1989:12:31 23:59:59"), {}, {}, true}) << QDateTime();
            QTest::addRow("%s 2101", order)
                << exifJpeg(little, {QByteArray("2101:01:01 00:00:00"), {}, {}, true}) << QDateTime();
            QTest::addRow("%s 1990 accepted", order)
                << exifJpeg(little, {QByteArray("1990:01:01 00:00:00"), {}, {}, true})
                << QDateTime(QDate(1990, 1, 1), QTime(0, 0));
            QTest::addRow("%s 2100 accepted", order)
                << exifJpeg(little, {QByteArray("2100:12:31 23:59:59"), {}, {}, true})
                << QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59));
            QTest::addRow("%s hyphens", order)
                << exifJpeg(little, {QByteArray("2023-07-15 18:30:05"), {}, {}, true}) << july;
            QTest::addRow("%s 31 April carries", order)
                << exifJpeg(little, {QByteArray("2023:04:31 10:00:00"), {}, {}, true})
                << QDateTime(QDate(2023, 5, 1), QTime(10, 0));
            QTest::addRow("%s month 13", order)
                << exifJpeg(little, {QByteArray("2023:13:01 10:00:00"), {}, {}, true}) << QDateTime();
            QTest::addRow("%s hour 24", order)
                << exifJpeg(little, {QByteArray("2023:01:01 24:00:00"), {}, {}, true}) << QDateTime();
            QTest::addRow("%s letter", order)
                << exifJpeg(little, {QByteArray("2023:0a:01 10:00:00"), {}, {}, true}) << QDateTime();
            QTest::addRow("%s too short", order)
                << exifJpeg(little, {QByteArray("2023:07:15 18:30"), {}, {}, true}) << QDateTime();
        }
        QTest::newRow("png") << png(10, 10) << QDateTime();
        QTest::newRow("no exif") << jpeg(sof(10, 10)) << QDateTime();
        // The metadata segment comes after the start of scan, where the walk ends, so its date
        // must not be found.
        QTest::newRow("scan before app1")
            << QByteArray("\xFF\xD8\xFF\xDA\x00\x04\x00\x00", 8) + segment(0xE1, tiff(true, {d}))
            << QDateTime();
        QByteArray wrongHeader = exifJpeg(true, {d, {}, {}, true});
        // Six bytes come before the payload: two for the start of the image, two for the marker
        // and two for the length. Index 6 + 3 is therefore the "f" of "Exif", and 6 + 6 further
        // down is the first letter of the byte order.
        wrongHeader[6 + 3] = 'X'; // "Exix"
        QTest::newRow("not exif") << wrongHeader << QDateTime();
        QByteArray badOrder = exifJpeg(true, {d, {}, {}, true});
        badOrder[6 + 6] = 'X';
        QTest::newRow("bad byte order") << badOrder << QDateTime();
        // mid(3) drops FF D8 FF, so the marker byte E1 follows directly on the prefix. The walk
        // has to skip the strays 00 13 and take the extra FF bytes as padding before the marker.
        QTest::newRow("fill bytes and strays")
            << QByteArray("\xFF\xD8\x00\x13\xFF\xFF\xFF", 7) + exifJpeg(true, {d, {}, {}, true}).mid(3)
            << july;
    }
    void captureDate() {
        QFETCH(QByteArray, file);
        QFETCH(QDateTime, expected);
        const auto got = captureOf(file);
        QCOMPARE(got.has_value(), expected.isValid());
        if (got)
            QCOMPARE(*got, expected);
    }

    // The date in the file carries no zone and is taken as local time. A missing file gives no
    // value, and 0 for the duration, rather than an error.
    void captureDateThroughFileIsLocalTime() {
        const QString path =
            put("dated.jpg", exifJpeg(false, {QByteArray("2023:07:15 18:30:05"), {}, {}, true}));
        const auto got = MediaMetadataReader::imageCaptureDate(path);
        QVERIFY(got);
        QCOMPARE(got->timeSpec(), Qt::LocalTime);
        QCOMPARE(*got, QDateTime(QDate(2023, 7, 15), QTime(18, 30, 5), Qt::LocalTime));
        QVERIFY(!MediaMetadataReader::imageCaptureDate(m_dir.filePath("missing.jpg")));
        QVERIFY(!MediaMetadataReader::imageDimensions(m_dir.filePath("missing.jpg")));
        QVERIFY(!MediaMetadataReader::videoCreationDate(m_dir.filePath("missing.mp4")));
        QCOMPARE(MediaMetadataReader::videoDurationSeconds(m_dir.filePath("missing.mp4")), 0);
    }

    void hostileExifOffsets() {
        // IFD offset far outside, an entry count larger than the payload, a value offset that wraps.
        QByteArray far =
            QByteArray("Exif\0\0", 6) + "II" + le16(42) + le32(0xFFFFFFF0u) + QByteArray(8, '\0');
        // In 32 bits 0xFFFFFFF0 + 16 wraps to 0, so a plain sum checked against the length could
        // look as if it were in range.
        QVERIFY(!media_header::exifDateTime(reinterpret_cast<const std::uint8_t*>(far.constData()),
                                            std::size_t(far.size())));
        QByteArray many =
            QByteArray("Exif\0\0", 6) + "II" + le16(42) + le32(8) + le16(0xFFFF) + QByteArray(30, '\0');
        QVERIFY(!media_header::exifDateTime(reinterpret_cast<const std::uint8_t*>(many.constData()),
                                            std::size_t(many.size())));
        // One entry for tag 0x0132 whose 20 characters lie at 0xFFFFFFFF: in 32 bits, offset + 20
        // wraps to 19 and would seem to lie within the data.
        QByteArray wrap = QByteArray("Exif\0\0", 6) + "II" + le16(42) + le32(8) + le16(1) + le16(0x0132) +
                          le16(2) + le32(20) + le32(0xFFFFFFFFu) + le32(0);
        QVERIFY(!media_header::exifDateTime(reinterpret_cast<const std::uint8_t*>(wrap.constData()),
                                            std::size_t(wrap.size())));
        // Offset 0 points the directory at the TIFF header itself, where "MM" would be read as a
        // count of 0x4D4D = 19789 entries.
        QByteArray zero = QByteArray("Exif\0\0", 6) + "MM" + be16(42) + be32(0) + QByteArray(8, '\0');
        QVERIFY(!media_header::exifDateTime(reinterpret_cast<const std::uint8_t*>(zero.constData()),
                                            std::size_t(zero.size())));
    }

    void dimensions_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("expected"); // invalid: nothing
        QTest::newRow("png") << png(4032, 3024) << QSize(4032, 3024);
        QTest::newRow("gif") << gif(320, 200) << QSize(320, 200);
        QTest::newRow("bmp bottom-up") << bmp(800, 600) << QSize(800, 600);
        QTest::newRow("bmp top-down") << bmp(800, -600) << QSize(800, 600);
        QTest::newRow("webp lossy") << webpVp8(4000, 3000) << QSize(4000, 3000);
        // VP8 keeps 14 bits of size and two bits of scale in one 16-bit number: 3000 with scale 3
        // is 3 * 16384 + 3000 = 52152, so the upper bits must be masked off.
        QTest::newRow("webp lossy scale bits") << webpVp8(4000, 3000, 3) << QSize(4000, 3000);
        QTest::newRow("webp extended") << webpVp8x(4000, 3000) << QSize(4000, 3000);
        QTest::newRow("webp lossless") << webpVp8l(100, 50) << QSize();
        QTest::newRow("jpeg sof after app1 and app2")
            << jpeg(segment(0xE1, QByteArray(20, 'x')) + segment(0xE2, QByteArray(30, 'y')) + sof(1920, 1080))
            << QSize(1920, 1080);
        QTest::newRow("jpeg progressive")
            << jpeg(QByteArray(sof(300, 200)).replace(1, 1, "\xC2")) << QSize(300, 200);
        QTest::newRow("jpeg scan before frame")
            << QByteArray("\xFF\xD8", 2) + segment(0xDA, QByteArray(4, '\0')) + sof(10, 10) << QSize();
        // C4 lies among the frame markers C0 to CF but introduces Huffman tables; taken for a
        // frame it would yield a wrong size.
        QTest::newRow("jpeg dht is not a frame")
            << jpeg(segment(0xC4, QByteArray(20, '\0')) + sof(64, 48)) << QSize(64, 48);
        QTest::newRow("jpeg exif") << exifJpeg(true, {}, 5000, 4000) << QSize(5000, 4000);
        QTest::newRow("tiff") << QByteArray("II*\0\x08\0\0\0", 8) + QByteArray(30, '\0') << QSize();
        QTest::newRow("heic") << box("ftyp", QByteArray("heic") + be32(0) + "mif1heic") << QSize();
        QTest::newRow("10-byte jpeg")
            << QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\x01\x00\x01", 10) << QSize();
        QTest::newRow("20-byte png") << png(10, 10).left(20) << QSize();
        QTest::newRow("29-byte webp") << webpVp8x(10, 10).left(29) << QSize();
        QTest::newRow("short bmp") << bmp(10, 10).left(25) << QSize();
        // The length counts its own two bytes, so 1 is impossible and the walk has to give up
        // there.
        QTest::newRow("jpeg length below 2")
            << QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6) + QByteArray(20, '\0') << QSize();
    }
    void dimensions() {
        QFETCH(QByteArray, file);
        QFETCH(QSize, expected);
        QCOMPARE(qsizeOf(file), expected);
    }

    // INT32_MIN has no positive counterpart in 32 bits, so the value must be widened before its
    // sign is turned: -2147483648 becomes 2147483648.
    void bmpMostNegativeHeight() {
        const auto d = sizeOf(bmp(1, INT32_MIN));
        QVERIFY(d);
        QCOMPARE(d->height, 2147483648LL);
    }

    void video_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("createdUtc"); // 0: nothing
        QTest::addColumn<qint64>("duration");
        // MP4 files count seconds from 1904, the expected values from 1970; this is the distance
        // between the two. For the date below the sum still fits the 32 bits of a version 0
        // header.
        const quint64 epoch = media_header::kIsoEpochOffset;
        const qint64 when = QDateTime(QDate(2023, 7, 15), QTime(18, 30, 5), Qt::UTC).toSecsSinceEpoch();
        // 3599 / 600 is 5.99..., and whole seconds are cut, not rounded: 5.
        QTest::newRow("v0") << mp4(mvhd0(quint32(epoch + when), 600, 3599)) << when << qint64(5);
        QTest::newRow("v1") << mp4(mvhd1(epoch + quint64(when), 1000, 7'250'000)) << when << qint64(7250);
        // A time scale of 0 can't be divided by: the duration is 0, while the date is still given.
        QTest::newRow("scale 0") << mp4(mvhd0(quint32(epoch + when), 0, 3599)) << when << qint64(0);
        QTest::newRow("created 0") << mp4(mvhd0(0, 600, 600)) << qint64(0) << qint64(1);
        QTest::newRow("created at 1970") << mp4(mvhd0(quint32(epoch), 600, 600)) << qint64(0) << qint64(1);
        // 315,532,800 seconds after 1970 is 1 January 1980. A date that early is dropped as well,
        // while the duration of 1 / 1 = 1 second is kept.
        QTest::newRow("created 1980")
            << mp4(mvhd0(quint32(epoch + 315'532'800), 1, 1)) << qint64(0) << qint64(1);
        QTest::newRow("v1 beyond any date") << mp4(mvhd1(~0ULL, 1, 1)) << qint64(0) << qint64(1);
        QTest::newRow("no moov") << ftyp() + box("mdat", QByteArray(100, '\0')) << qint64(0) << qint64(0);
        QTest::newRow("moov without mvhd") << ftyp() + box("moov", box("trak", {})) << qint64(0) << qint64(0);
        // Size 0 means that the box runs to the end of the file, so the moov after it counts as
        // part of the mdat.
        QTest::newRow("zero-size box")
            << ftyp() + be32(0) + "mdat" + mp4(mvhd0(quint32(epoch + when), 1, 1)) << qint64(0) << qint64(0);
        QTest::newRow("box size 4") << be32(4) + "ftyp" + mp4(mvhd0(quint32(epoch + when), 1, 1)) << qint64(0)
                                    << qint64(0);
        QTest::newRow("huge box") << be32(0xFFFFFFFFu) + "skip" + mp4(mvhd0(quint32(epoch + when), 1, 1))
                                  << qint64(0) << qint64(0);
        // Size 1 announces a 64-bit size; adding all ones to the position would wrap around and
        // step backwards.
        QTest::newRow("64-bit size wraps")
            << be32(1) + "skip" + be64(~0ULL) + mp4(mvhd0(quint32(epoch + when), 1, 1)) << qint64(0)
            << qint64(0);
        // After the creation time, version 0 has three fields of 4 bytes and then 80 more bytes.
        // Taking 17 rather than 12 bytes beyond those 80 removes the creation time too, plus one
        // byte before it.
        QTest::newRow("truncated mvhd")
            << mp4(mvhd0(quint32(epoch + when), 600, 3599)).chopped(8 + 80 + 17) << qint64(0) << qint64(0);
    }
    void video() {
        QFETCH(QByteArray, file);
        QFETCH(qint64, createdUtc);
        QFETCH(qint64, duration);
        const QString path =
            put(QStringLiteral("v_%1.mp4").arg(QTest::currentDataTag()).replace(' ', '_'), file);
        const auto created = MediaMetadataReader::videoCreationDate(path);
        QCOMPARE(created.has_value(), createdUtc != 0);
        if (created) {
            QCOMPARE(created->toSecsSinceEpoch(), createdUtc);
            QCOMPARE(created->timeSpec(), Qt::LocalTime);
        }
        QCOMPARE(MediaMetadataReader::videoDurationSeconds(path), duration);
    }

    void largeMdatBeforeMoov() {
        // An mdat of 5 GiB written with a 64-bit size, then the moov box.
        const quint64 epoch = media_header::kIsoEpochOffset;
        // 5 GiB is 5,368,709,120, above the 4,294,967,295 that 32 bits can hold; a position kept
        // in 32 bits would land 4 GiB too early.
        const quint64 mdatSize = 5ULL << 30;
        SparseSource source;
        const QByteArray head = ftyp();
        // The size 1 says that the real size follows the type as 64 bits. That size includes its
        // own 16-byte header, so the moov starts at head.size() + mdatSize.
        source.pieces[0] = head + be32(1) + "mdat" + be64(mdatSize);
        const QByteArray moov = box("moov", mvhd1(epoch + 1'700'000'000, 90000, 90000ULL * 3725));
        source.pieces[head.size() + mdatSize] = moov;
        source.length = head.size() + mdatSize + quint64(moov.size());
        QCOMPARE(media_header::videoCreationSeconds(source).value_or(0), 1'700'000'000ULL);
        QCOMPARE(media_header::videoDurationSeconds(source), 3725);
        // Cut before the moov: nothing, without reading past the end.
        source.length = head.size() + mdatSize - 1;
        QVERIFY(!media_header::videoCreationSeconds(source));
        QCOMPARE(media_header::videoDurationSeconds(source), 0);
    }

    // Through real files: segments that cross the reader's block boundaries, and a sparse 5 GiB video.
    void throughFiles() {
        const QByteArray big =
            jpeg(segment(0xE1, QByteArray("Exif\0\0", 6) + tiff(false, {QByteArray("2022:02:02 02:02:02")})) +
                 segment(0xE2, QByteArray(9000, 'a')) + segment(0xE2, QByteArray(4093, 'b')) +
                 QByteArray(5, char(0xFF)) + sof(1234, 567));
        const QString photo = put("big.jpg", big);
        QCOMPARE(MediaMetadataReader::imageDimensions(photo),
                 std::optional<MediaDimensions>(MediaDimensions{1234, 567}));
        QCOMPARE(MediaMetadataReader::imageCaptureDate(photo), QDateTime(QDate(2022, 2, 2), QTime(2, 2, 2)));

        const QString video = m_dir.filePath("sparse.mp4");
        const quint64 mdatSize = 5ULL << 30;
        QFile f(video);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ftyp() + be32(1) + "mdat" + be64(mdatSize));
        // Seeking past the end leaves a hole, so the 5 GiB are not really written; where the seek
        // is refused, the test is skipped.
        if (!f.seek(qint64(ftyp().size() + mdatSize)))
            QSKIP("no sparse files here");
        f.write(box("moov", mvhd0(quint32(media_header::kIsoEpochOffset + 1'600'000'000), 1000, 61'999)));
        f.close();
        QCOMPARE(MediaMetadataReader::videoCreationDate(video)->toSecsSinceEpoch(), 1'600'000'000);
        QCOMPARE(MediaMetadataReader::videoDurationSeconds(video), 61);
        QFile::remove(video);
    }

    void boxWalkIsBounded() {
        // 2000 empty boxes before the moov: the walk gives up after 1024.
        QByteArray file;
        // An empty box is its 8-byte header alone. The moov at the end is intact, so it is the
        // limit on boxes that hides it.
        for (int i = 0; i < 2000; ++i)
            file += box("free", {});
        file += mp4(mvhd0(quint32(media_header::kIsoEpochOffset + 1'700'000'000), 1, 10));
        media_header::MemorySource source(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                          std::size_t(file.size()));
        QVERIFY(!media_header::videoCreationSeconds(source));
        QCOMPARE(media_header::videoDurationSeconds(source), 0);
    }

    void jpegWalkIsBounded() {
        QByteArray file("\xFF\xD8", 2);
        for (int i = 0; i < 2100; ++i)
            file += segment(0xE5, {});
        file += sof(10, 10);
        QCOMPARE(qsizeOf(file), QSize());
        // Stray bytes between segments are skipped, so they need a limit as well: 3000 zeros go
        // beyond it although a proper frame follows.
        QByteArray strays("\xFF\xD8", 2);
        strays += QByteArray(3000, '\0') + sof(10, 10);
        QCOMPARE(qsizeOf(strays), QSize());
    }

    // Every prefix of every fixture: no crash, and nothing for a prefix that cuts the bytes a value needs.
    void truncatedFiles_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("needed"); // bytes below which every operation gives nothing
        const QByteArray exif = exifJpeg(true, {QByteArray("2023:07:15 18:30:05"), {}, {}, true});
        QTest::newRow("jpeg exif") << exif << 4;
        QTest::newRow("png") << png(10, 10) << 24;
        QTest::newRow("gif") << gif(10, 10) << 12;
        QTest::newRow("bmp") << bmp(10, -10) << 26;
        // 12 bytes of RIFF header, 8 of chunk header, 4 of flags and 3 each for width and height:
        // 30.
        QTest::newRow("webp vp8x") << webpVp8x(10, 10) << 30;
        QTest::newRow("webp vp8") << webpVp8(10, 10) << 30;
        const QByteArray v0 = mp4(mvhd0(quint32(media_header::kIsoEpochOffset + 1'700'000'000), 600, 6000));
        // The creation time is the first value to become readable. Behind it come modification
        // time, time scale and duration, 4 + 4 + 4 = 12 bytes; in version 1 below they take 8 + 4
        // + 8 = 20.
        QTest::newRow("mp4 v0") << v0 << int(v0.size() - 8 - 80 - 12);
        const QByteArray v1 = mp4(mvhd1(media_header::kIsoEpochOffset + 1'700'000'000, 600, 6000));
        QTest::newRow("mp4 v1") << v1 << int(v1.size() - 8 - 80 - 20);
    }
    void truncatedFiles() {
        QFETCH(QByteArray, file);
        QFETCH(int, needed);
        for (int n = 0; n < file.size(); ++n) {
            QByteArray cut(file.constData(), n);
            QByteArray guarded =
                cut + QByteArray(64, char(0xFF)); // what lies past the end must never be read
            // The source is given the length n without the guard: a read beyond it would pick up
            // FF bytes, which may show as a value where none is expected.
            media_header::MemorySource source(reinterpret_cast<const std::uint8_t*>(guarded.constData()),
                                              std::size_t(n));
            const auto date = media_header::imageCaptureTime(source);
            const auto size = media_header::imageDimensions(source);
            const auto created = media_header::videoCreationSeconds(source);
            const auto duration = media_header::videoDurationSeconds(source);
            // From needed on, some values may be there and others not, so those rounds check just
            // that the calls return.
            if (n < needed) {
                QVERIFY2(!date && !size && !created && duration == 0, qPrintable(QString::number(n)));
            }
        }
        const QString path = put(QStringLiteral("cut_%1").arg(QTest::currentDataTag()).replace(' ', '_'),
                                 file.left(needed - 1));
        QVERIFY(!MediaMetadataReader::imageCaptureDate(path));
        QVERIFY(!MediaMetadataReader::videoCreationDate(path));
    }
};

QTEST_GUILESS_MAIN(TestMediaMetadataReader)
#include "tst_media_metadata_reader.moc"
