#include "standin_bench.h"

#include "standin_albums.h"
#include "standin_media_pool.h"
#include "standin_media_store.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Encodes a single-colour picture in memory; the buffer writes straight into the returned array.
// uploadedOriginalComesBackUnchanged relies on the default of 64x48 when it checks the reported
// width and height, so change both together.
QByteArray smallJpeg(const QColor& colour, const QSize& size = QSize(64, 48)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Every file of a gallery page, in order.
QList<QJsonObject> filesOf(const QJsonObject& page) {
    QList<QJsonObject> files;
    for (const QJsonValue& year : page.value(QStringLiteral("data")).toArray()) {
        // A year may carry files directly, or nest them under months and days, so both places are
        // read. A key that is absent gives an empty array, and its loop simply does not run.
        for (const QJsonValue& f : year.toObject().value(QStringLiteral("files")).toArray())
            files.append(f.toObject());
        for (const QJsonValue& month : year.toObject().value(QStringLiteral("months")).toArray())
            for (const QJsonValue& day : month.toObject().value(QStringLiteral("days")).toArray())
                for (const QJsonValue& f : day.toObject().value(QStringLiteral("files")).toArray())
                    files.append(f.toObject());
    }
    return files;
}

// Returns a copy of the first match, or nullopt when the id is absent, which lets the tests assert
// that a record is gone as well as that it is there. A record without an id reads as 0.
std::optional<QJsonObject> withId(const QList<QJsonObject>& files, qint64 id) {
    for (const QJsonObject& f : files)
        if (f.value(QStringLiteral("id")).toInteger() == id)
            return f;
    return std::nullopt;
}

// An album page keeps its files in one flat array, unlike the gallery's years, months and days, so
// filesOf cannot read it. An error answer without "files" gives an empty list, not a failure.
QList<QJsonObject> albumFiles(const QJsonObject& page) {
    QList<QJsonObject> files;
    for (const QJsonValue& f : page.value(QStringLiteral("files")).toArray())
        files.append(f.toObject());
    return files;
}

// One page of 500 holds the whole of the small libraries built here, 31 records at most, so a
// record missing from the answer is really not listed rather than on a later page. Type 0 lets
// videos through too: videoAddressesAnswer finds its clip with this query.
const QJsonObject kAllMedia{
    {QStringLiteral("page"), 1}, {QStringLiteral("per_page"), 500}, {QStringLiteral("type"), 0}};

} // namespace

// The test runner calls the private slots by name. A slot ending in _data supplies the rows for
// the slot of the same name without that ending, and the test then runs once for each row.
class TestStandinMedia : public QObject {
    Q_OBJECT

    // A personal album holding one uploaded photo and one generated photo of the pool, among 30
    // generated media.
    struct Library {
        // Held by pointer so that the struct can be returned by value while the bench itself stays
        // at one address. The references that tests take from it hold as long as their Library
        // lives.
        std::unique_ptr<StandinBench> bench = std::make_unique<StandinBench>();
        qint64 albumId = 0;
        qint64 uploadedId = 0;
        qint64 generatedId = 0;
    };
    // The order matters: the media must exist before one can be picked, and the album before the
    // upload, because the upload names the album's id. Failed requests are not checked here; they
    // leave an id at 0, which the first test looks for.
    Library library() {
        Library l;
        auto& media = l.bench->server.state<StandinMediaStore>();
        media.generate(media.personalSpace(l.bench->accountId), 30, QDate(2024, 5, 20), 1, 3);
        const StandinFetched album =
            l.bench->post(QStringLiteral("/albums"), {{QStringLiteral("name"), QStringLiteral("Trip")}});
        l.albumId = album.object().value(QStringLiteral("id")).toInteger();
        // The upload joins the album through its own form field, while the generated photo is
        // added through the store, so both ways in are used. At 1600x1200 the picture is larger
        // than the boxes of the size test, which makes the server scale it down.
        const StandinFetched sent =
            l.bench->upload(smallJpeg(Qt::darkCyan, QSize(1600, 1200)), QStringLiteral("IMG_0001.jpg"),
                            QStringLiteral("2024-03-02T10:15:00Z"),
                            {{QStringLiteral("album_id"), QString::number(l.albumId)}});
        l.uploadedId = sent.object().value(QStringLiteral("media_file_id")).toInteger();
        // Takes the first photo that is not the upload: once generatedId is no longer 0, later
        // records fail the condition. Videos are passed over because the size test expects JPEG
        // answers for both album media.
        for (const StandinMediaRecord& r : media.space(media.personalSpace(l.bench->accountId)))
            if (!r.video && r.id != l.uploadedId && l.generatedId == 0)
                l.generatedId = r.id;
        media.addToAlbum(l.albumId, l.generatedId);
        return l;
    }

private slots:
    // Reads the uploaded record through the gallery, the album page and the album list, then sets
    // a flag through one of them and reads it back through another. Separate copies of the record
    // behind these addresses would drift apart and fail here.
    void uploadToAnAlbumIsOneRecordEverywhere() {
        Library l = library();
        QVERIFY(l.albumId > 0);
        QVERIFY(l.uploadedId > 0);
        auto& b = *l.bench;
        const auto inGallery =
            withId(filesOf(b.post(QStringLiteral("/gallery/list"), kAllMedia).object()), l.uploadedId);
        QVERIFY(inGallery);
        QCOMPARE(inGallery->value(QStringLiteral("album_id")).toInteger(), l.albumId);
        QCOMPARE(inGallery->value(QStringLiteral("shot_at")).toString(),
                 QStringLiteral("2024-03-02T10:15:00Z"));
        const StandinFetched page = b.get(QStringLiteral("/albums/%1/media").arg(l.albumId));
        QCOMPARE(page.status, 200);
        const QList<QJsonObject> files = albumFiles(page.object());
        QCOMPARE(files.size(), 2);
        QCOMPARE(withId(files, l.uploadedId).value(), *inGallery); // the same record, field for field
        // The album list counts it and shows it as its cover.
        const QJsonArray albums =
            b.get(QStringLiteral("/albums")).object().value(QStringLiteral("albums")).toArray();
        // Starts false, so an album missing from the list fails just like one with a wrong count
        // or cover. The count of 2 is the upload plus the generated photo.
        bool counted = false;
        for (const QJsonValue& a : albums)
            if (a.toObject().value(QStringLiteral("id")).toInteger() == l.albumId)
                counted = a.toObject().value(QStringLiteral("item_count")).toInt() == 2 &&
                          a.toObject()
                              .value(QStringLiteral("cover_thumb_urls"))
                              .toArray()
                              .contains(inGallery->value(QStringLiteral("thumb_url")));
        QVERIFY(counted);
        // A flag set through the gallery shows on the album page.
        QCOMPARE(b.post(QStringLiteral("/gallery/file/favorite"),
                        {{QStringLiteral("file_id"), l.uploadedId}, {QStringLiteral("is_favorite"), true}})
                     .status,
                 200);
        QVERIFY(withId(albumFiles(b.get(QStringLiteral("/albums/%1/media").arg(l.albumId)).object()),
                       l.uploadedId)
                    ->value(QStringLiteral("is_favorite"))
                    .toBool());
    }

    void trashedMediumLeavesEveryList() {
        Library l = library();
        auto& b = *l.bench;
        // find() gives a pointer into the store, so this marks the live record as trashed without
        // going through a delete request. The lists have to leave it out when they are next asked.
        b.server.state<StandinMediaStore>().find(l.uploadedId)->trashedAtSecs =
            QDateTime::currentSecsSinceEpoch();
        QVERIFY(!withId(filesOf(b.post(QStringLiteral("/gallery/list"), kAllMedia).object()), l.uploadedId));
        QVERIFY(!withId(albumFiles(b.get(QStringLiteral("/albums/%1/media").arg(l.albumId)).object()),
                        l.uploadedId));
        // The total has to agree with the number of files listed, so a trashed record dropped from
        // the gallery but still counted in the timeline would fail. The comparison works because
        // the gallery answer fits on one page.
        const QJsonObject timeline =
            b.post(QStringLiteral("/gallery/timeline"), {{QStringLiteral("type"), 0}}).object();
        QCOMPARE(
            timeline.value(QStringLiteral("totals")).toObject().value(QStringLiteral("total_files")).toInt(),
            int(filesOf(b.post(QStringLiteral("/gallery/list"), kAllMedia).object()).size()));
    }

    // The first word of an address picks the URL field of the record, and what follows is appended
    // as the query. The box is given in real pixels, after the pixel ratio is applied.
    void albumMediumLoadsAtTheAskedSize_data() {
        QTest::addColumn<QString>("address"); // after the medium's URL kind
        QTest::addColumn<QSize>("box");       // the size it must fit; empty: the original's size
        QTest::newRow("thumbnail") << QStringLiteral("thumb") << QSize(320, 320);
        QTest::newRow("thumbnail by hash") << QStringLiteral("hash") << QSize(320, 320);
        QTest::newRow("small thumbnail") << QStringLiteral("thumb?size=96") << QSize(96, 96);
        QTest::newRow("original") << QStringLiteral("file") << QSize();
        // 400x300 at a ratio of 2.0 asks for 800x600 pixels.
        QTest::newRow("screen at 2x") << QStringLiteral("photo?w=400&h=300&dpr=2.0") << QSize(800, 600);
        QTest::newRow("screen at 1x") << QStringLiteral("photo?w=1280&h=800&dpr=1.0") << QSize(1280, 800);
        // A ratio of 9 is cut to 4, so 100x100 becomes 400x400 and not 900x900.
        QTest::newRow("pixel ratio above 4 is 4")
            << QStringLiteral("photo?w=100&h=100&dpr=9") << QSize(400, 400);
        // This asks for 8000x8000 pixels. The empty box says that the original's size is expected,
        // because pictures are not enlarged.
        QTest::newRow("beyond the original") << QStringLiteral("photo?w=4000&h=4000&dpr=2.0") << QSize();
        QTest::newRow("by edge") << QStringLiteral("photo?size=512") << QSize(512, 512);
        QTest::newRow("raw") << QStringLiteral("photo?raw=1") << QSize();
    }
    void albumMediumLoadsAtTheAskedSize() {
        QFETCH(QString, address);
        QFETCH(QSize, box);
        Library l = library();
        auto& b = *l.bench;
        // The uploaded photo (its own bytes) and the generated one (a pool file).
        const QList<QJsonObject> files =
            albumFiles(b.get(QStringLiteral("/albums/%1/media").arg(l.albumId)).object());
        QCOMPARE(files.size(), 2);
        for (const QJsonObject& file : files) {
            // The size comes from the record, not from a decoded picture, so the test also ties
            // the reported width and height to the bytes served.
            const QSize original(file.value(QStringLiteral("width")).toInt(),
                                 file.value(QStringLiteral("height")).toInt());
            QString url;
            // "thumb" and "photo" both have five letters, so mid(5) leaves just the query:
            // "thumb?size=96" gives "?size=96", and plain "thumb" gives nothing. A new address
            // word of another length needs its own cut.
            if (address.startsWith(QLatin1String("thumb")))
                url = file.value(QStringLiteral("thumb_url")).toString() + address.mid(5);
            else if (address == QLatin1String("hash"))
                url = b.server.baseUrl().toString() + QStringLiteral("/gallery/thumb/") +
                      file.value(QStringLiteral("file_hash")).toString();
            else if (address == QLatin1String("file"))
                url = file.value(QStringLiteral("file_url")).toString();
            else
                url = file.value(QStringLiteral("photo_url")).toString() + address.mid(5);
            // A new upload has its thumbnail once the server has processed it.
            StandinFetched got;
            // The macro evaluates its expression again until it holds or five seconds pass, so
            // each try sends a new request. The assignment inside it keeps the last answer for the
            // checks that follow.
            QTRY_VERIFY_WITH_TIMEOUT((got = b.get(url)).status == 200, 5000);
            QCOMPARE(got.header("Content-Type"), QByteArray("image/jpeg"));
            QImage image;
            QVERIFY(image.loadFromData(got.body, "JPEG"));
            // Bounding the box by the original first keeps a small picture from being scaled up.
            // For the 1600x1200 upload, a 320x320 box gives 320x240, and 1280x800 gives 1066x800,
            // since the height is the tighter limit and the division drops the fraction.
            const QSize expected =
                box.isEmpty() ? original : original.scaled(box.boundedTo(original), Qt::KeepAspectRatio);
            // One pixel of slack covers rounding: the exact width in the 1280x800 case is 1066.67,
            // so 1066 and 1067 are both acceptable.
            QVERIFY2(qAbs(image.width() - expected.width()) <= 1 &&
                         qAbs(image.height() - expected.height()) <= 1,
                     qPrintable(QStringLiteral("%1x%2, expected %3x%4")
                                    .arg(image.width())
                                    .arg(image.height())
                                    .arg(expected.width())
                                    .arg(expected.height())));
            // A matching size is not enough for the raw form, since a re-encoded picture would
            // pass that too. It must be byte for byte what file_url serves.
            if (address == QLatin1String("photo?raw=1"))
                QCOMPARE(got.body, b.get(file.value(QStringLiteral("file_url")).toString()).body);
        }
    }

    // An upload's original is the very file sent: its SHA-256 is the medium's file hash.
    void uploadedOriginalComesBackUnchanged() {
        StandinBench b;
        const QByteArray sent = smallJpeg(Qt::darkMagenta);
        const qint64 id = b.upload(sent, QStringLiteral("IMG_7.jpg"), QStringLiteral("2021-07-07T07:07:07Z"))
                              .object()
                              .value(QStringLiteral("media_file_id"))
                              .toInteger();
        // value() throws when the optional is empty, so an upload that is not listed ends the test
        // here instead of comparing empty fields.
        const QJsonObject file =
            withId(filesOf(b.post(QStringLiteral("/gallery/list"), kAllMedia).object()), id).value();
        QCOMPARE(file.value(QStringLiteral("width")).toInt(), 64);
        QCOMPARE(file.value(QStringLiteral("height")).toInt(), 48);
        const StandinFetched original = b.get(file.value(QStringLiteral("file_url")).toString());
        QCOMPARE(original.body, sent);
        QCOMPARE(
            QString::fromLatin1(QCryptographicHash::hash(original.body, QCryptographicHash::Sha256).toHex()),
            file.value(QStringLiteral("file_hash")).toString());
        // Both ends of an HTTP byte range are included, so 10-19 is ten bytes, the same as mid(10,
        // 10).
        QCOMPARE(b.get(QStringLiteral("/media/%1/download").arg(id), "bytes=10-19").body, sent.mid(10, 10));
    }

    // The original carries what the camera wrote: capture time, maker and model, and the place.
    void originalCarriesExif() {
        // The tags are read by an external program, so the test is skipped, not failed, on a
        // machine without it. Checking first avoids starting a server for nothing.
        if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
            QSKIP("exiftool is not installed (scripts/setup installs it)");
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        StandinMediaRecord photo;
        photo.shotAtSecs = QDateTime(QDate(2024, 3, 2), QTime(10, 15), Qt::UTC).toSecsSinceEpoch();
        photo.latitude = -33.8688f;
        photo.longitude = 151.2093f;
        // The same pool number is passed to photoSize() below to get the expected dimensions; the
        // two must stay equal.
        photo.pool = 5;
        const qint64 id = media.addMedia(media.personalSpace(b.accountId), photo);
        const StandinFetched original = b.get(QStringLiteral("/media/%1/original").arg(id));
        QCOMPARE(original.status, 200);
        QTemporaryDir dir;
        QFile out(dir.filePath(QStringLiteral("o.jpg")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(original.body);
        // Closing flushes the buffered bytes to disk; without it the other process could read a
        // truncated picture. The temporary directory removes the file when the test ends.
        out.close();
        QProcess exiftool;
        exiftool.start(QStringLiteral("exiftool"),
                       {QStringLiteral("-j"), QStringLiteral("-n"), out.fileName()});
        QVERIFY(exiftool.waitForFinished(30000));
        const QJsonObject tags =
            QJsonDocument::fromJson(exiftool.readAllStandardOutput()).array().first().toObject();
        QCOMPARE(tags.value(QStringLiteral("DateTimeOriginal")).toString(),
                 QStringLiteral("2024:03:02 10:15:00"));
        QVERIFY(!tags.value(QStringLiteral("Make")).toString().isEmpty());
        QVERIFY(!tags.value(QStringLiteral("Model")).toString().isEmpty());
        // South is negative, so adding 33.8688 brings a correct latitude to about 0. The margin of
        // 0.001 degrees absorbs the float stored in the record and the rounding of the written
        // tag.
        QVERIFY(qAbs(tags.value(QStringLiteral("GPSLatitude")).toDouble() + 33.8688) < 1e-3);
        QVERIFY(qAbs(tags.value(QStringLiteral("GPSLongitude")).toDouble() - 151.2093) < 1e-3);
        QImage decoded;
        QVERIFY(decoded.loadFromData(original.body, "JPEG"));
        QCOMPARE(decoded.size(), StandinMediaPool::photoSize(5));
        QCOMPARE(tags.value(QStringLiteral("ExifImageWidth")).toInt(), decoded.width());
    }

    // A video's addresses: its information, a master playlist of two renditions, their segments.
    void videoAddressesAnswer() {
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        StandinMediaRecord clip;
        clip.video = true;
        clip.shotAtSecs = QDateTime(QDate(2023, 8, 1), QTime(9, 0), Qt::UTC).toSecsSinceEpoch();
        clip.durationSec = 4;
        const qint64 id = media.addMedia(media.personalSpace(b.accountId), clip);
        // The clip is the one medium this test adds, so the first file listed is taken to be it.
        const QJsonObject file = filesOf(b.post(QStringLiteral("/gallery/list"), kAllMedia).object()).first();
        QCOMPARE(file.value(QStringLiteral("file_type")).toString(), QStringLiteral("video"));
        const QJsonObject info = b.get(QStringLiteral("/gallery/video-info/%1").arg(id)).object();
        QCOMPARE(info.value(QStringLiteral("hls_url")).toString(),
                 file.value(QStringLiteral("hls_url")).toString());
        QCOMPARE(info.value(QStringLiteral("available_heights")).toArray(), (QJsonArray{360, 720}));
        const StandinFetched master = b.get(file.value(QStringLiteral("hls_url")).toString());
        QCOMPARE(master.status, 200);
        // One entry for each of the two available heights, 360 and 720.
        QCOMPARE(master.body.count("#EXT-X-STREAM-INF"), 2);
        const QString tier =
            info.value(QStringLiteral("tier_master_urls")).toObject().value(QStringLiteral("720")).toString();
        QCOMPARE(b.get(tier).status, 200);
        const StandinFetched stream = b.get(QStringLiteral("/video/%1/hls/720/stream.m3u8").arg(id));
        // The four-second clip must be cut into at least two segments, so that a player has a
        // boundary to cross.
        QVERIFY(stream.body.count("#EXTINF") >= 2);
        const StandinFetched segment = b.get(QStringLiteral("/video/%1/hls/720/seg0.ts").arg(id));
        QCOMPARE(segment.status, 200);
        QVERIFY(segment.body.size() > 1000);
        QCOMPARE(segment.body.at(0), char(0x47)); // an MPEG transport stream
        // Names outside the stream's own are not served.
        QCOMPARE(b.get(QStringLiteral("/video/%1/hls/720/..%2F..%2Fclip.mp4").arg(id)).status, 404);
        // The file name is valid but 1080 is not one of the available heights, so the answer is
        // 404 and not a playlist of another rendition.
        QCOMPARE(b.get(QStringLiteral("/video/%1/hls/1080/stream.m3u8").arg(id)).status, 404);
        const StandinFetched original = b.get(file.value(QStringLiteral("file_url")).toString());
        QCOMPARE(original.header("Content-Type"), QByteArray("video/mp4"));
        // An MP4 file opens with a box whose first four bytes are its length and whose next four
        // are its type, so "ftyp" starts at offset 4.
        QVERIFY(original.body.mid(4, 4) == "ftyp");
    }

    // Generated media at scale: a million records answer a month page and the skeleton.
    void millionMediaAnswer() {
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        media.generate(media.personalSpace(b.accountId), 1'000'000, QDate(2025, 6, 30), 20, 1, true);
        const QJsonObject timeline =
            b.post(QStringLiteral("/gallery/timeline"), {{QStringLiteral("type"), 0}}).object();
        QCOMPARE(
            timeline.value(QStringLiteral("totals")).toObject().value(QStringLiteral("total_years")).toInt(),
            21);
        // The dates narrow the million records to one month, and per_page then caps the answer.
        // Exactly 200 files come back only if June holds at least that many.
        const QJsonObject june{{QStringLiteral("page"), 1},
                               {QStringLiteral("per_page"), 200},
                               {QStringLiteral("type"), 0},
                               {QStringLiteral("date_from"), QStringLiteral("2025-06-01")},
                               {QStringLiteral("date_to"), QStringLiteral("2025-06-30")}};
        const QList<QJsonObject> files = filesOf(b.post(QStringLiteral("/gallery/list"), june).object());
        QCOMPARE(files.size(), 200);
        for (const QJsonObject& f : files)
            QVERIFY(f.value(QStringLiteral("shot_at")).toString().startsWith(QLatin1String("2025-06")));
        // Its thumbnail by hash leads back to the same medium.
        const QString hash = files.first().value(QStringLiteral("file_hash")).toString();
        // Looks the hash up in the store directly, without fetching the picture. A hash shared by
        // two records could lead to the wrong id, so this also checks that the generated hash
        // tells them apart.
        QCOMPARE(media.findByHash(hash)->id, files.first().value(QStringLiteral("id")).toInteger());
    }
};

// The guiless main creates a core application without a display, which is enough for decoding
// images and for HTTP. The moc file has to be included after the class, because Q_OBJECT is used
// in a source file.
QTEST_GUILESS_MAIN(TestStandinMedia)
#include "tst_standin_media.moc"
