// How server media records hold what many of them share: URLs made from the id keep one pattern for
// all records and read back exactly as the server wrote them; file types and weekdays are one text.
#include "data/global_gallery/gallery_models.h"
#include "data/global_gallery/media_file_model.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Builds a record as the server would send it. The one thumb argument fills two URLs, thumb_url as
// given and file_url with "/f" added, so "/t/8" also gives "/t/8/f". The photo defaults to JSON
// null, which stands for an absent one, and keys such as album_id are left out, so a test that
// needs them inserts them.
QJsonObject record(qint64 id, const QString& thumb, const QJsonValue& photo = QJsonValue::Null,
                   const QString& hash = QStringLiteral("ab")) {
    return QJsonObject{{"id", id},           {"file_hash", hash},       {"file_type", "image"},
                       {"width", 4},         {"height", 3},             {"duration_sec", 0},
                       {"thumb_url", thumb}, {"file_url", thumb + "/f"}, {"photo_url", photo}};
}
} // namespace

// Most tests here make a round trip: a JSON record goes through MediaFile::fromJson, the fields
// are read, and toJson must give back the same text. The compact forms of URLs, hashes and
// optional values are thus held to what a reader of the record sees. Where a form matters as well,
// the tests ask isDerived or isPacked, or compare the addresses of the characters.
class TestMediaRecordSharing : public QObject {
    Q_OBJECT
private slots:
    // The derived column says whether the URL is expected to be held as a pattern around the id.
    // The text must read back the same in both cases, so a row with false tests the fallback and
    // not an error.
    void urlsReadBackExactly_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("derived");
        QTest::newRow("id at the end") << qint64(123) << "http://h:1/gallery/thumb/123" << true;
        QTest::newRow("id inside") << qint64(9) << "https://h/media/9/thumb?size=s" << true;
        QTest::newRow("the last of two") << qint64(77) << "https://h/77/x/77.jpg" << true;
        // Id 12 occurs here only as the start of the longer number 123. Treating that as the id
        // would split a number that has nothing to do with it, so the URL must be kept whole.
        QTest::newRow("digits around the id") << qint64(12) << "https://h/t/123" << false;
        QTest::newRow("no id") << qint64(5) << "https://h/t/abc?sig=xyz" << false;
        QTest::newRow("only the id") << qint64(42) << "42" << true;
        // The text does contain "-3", yet a negative id is expected to give no pattern.
        QTest::newRow("negative id") << qint64(-3) << "https://h/t/-3" << false;
    }
    void urlsReadBackExactly() {
        QFETCH(qint64, id);
        QFETCH(QString, url);
        QFETCH(bool, derived);
        const MediaFile file = MediaFile::fromJson(record(id, url, url));
        QCOMPARE(file.thumbUrl.text(), url);
        // The file URL has the id followed by "/f", so the id is no longer the end of the text
        // even in the rows where it ends the thumbnail URL.
        QCOMPARE(file.fileUrl.text(), url + "/f");
        QCOMPARE(*file.photoUrl, url);
        QCOMPARE(file.thumbUrl.isDerived(), derived);
        QCOMPARE(file.toJson().value("thumb_url").toString(), url);
        QCOMPARE(file.toJson().value("photo_url").toString(), url);
    }

    void recordsOfOneShapeSharePatterns() {
        // Both records have the same URL apart from the id. The one with 1001 is built first, so
        // if its id stayed in anything the two share, the second would not read back with 2002.
        const MediaFile a = MediaFile::fromJson(record(1001, "http://h:1/gallery/thumb/1001"));
        const MediaFile b = MediaFile::fromJson(record(2002, "http://h:1/gallery/thumb/2002"));
        QVERIFY(a.thumbUrl.isDerived() && b.thumbUrl.isDerived());
        QCOMPARE(b.thumbUrl.text(), QStringLiteral("http://h:1/gallery/thumb/2002"));
        // constData gives addresses, so this compares where the characters are stored. Two equal
        // strings in separate buffers would fail.
        QCOMPARE(a.fileType.constData(), b.fileType.constData()); // one text, no copy
    }

    // Absent and empty are two different answers from the server: null must come back as null, and
    // an empty string as an empty string.
    void absentAndEmptyStayApart() {
        MediaFile none = MediaFile::fromJson(record(3, "/t/3"));
        QVERIFY(!none.photoUrl);
        QVERIFY(none.toJson().value("photo_url").isNull());
        // A QJsonValue made from a null QString is still of string type, not JSON null, so this
        // record has a photo URL that happens to be empty.
        MediaFile empty = MediaFile::fromJson(record(3, "/t/3", QString()));
        QVERIFY(empty.photoUrl.has_value());
        QCOMPARE(*empty.photoUrl, QString());
        // The URL is present but has no text to build a screen-sized address from, so the result
        // is nothing, just as for an absent one.
        QVERIFY(!empty.photoUrlForScreen(2, 100, 100));
        QCOMPARE(empty.toJson().value("photo_url"), QJsonValue(QString()));
        empty.photoUrl.reset();
        QVERIFY(!empty.photoUrl);
    }

    // Only the fields set in Changes are replaced. The new thumbnail URL no longer ends with the
    // id 8 and must still read as given, while the file URL, not named in the changes, keeps
    // "/t/8/f".
    void changedUrlsKeepTheirText() {
        const MediaFile file = MediaFile::fromJson(record(8, "/t/8"));
        MediaFileEntity::Changes changes;
        changes.thumbUrl = QStringLiteral("/t/8?v=2");
        changes.isFavorite = true;
        const MediaFilePtr changed = file.copyWith(changes);
        QCOMPARE(changed->thumbUrl.text(), QStringLiteral("/t/8?v=2"));
        QCOMPARE(changed->fileUrl.text(), QStringLiteral("/t/8/f"));
        QVERIFY(changed->isFavorite);
    }

    // A lower-case SHA-256 text is held as its bytes; anything else as given. Either way the server's
    // text comes back unchanged.
    void hashesReadBackExactly_data() {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<bool>("packed");
        const QString sha = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
        QTest::newRow("sha-256") << sha << true;
        // Bytes do not record the case of the digits they came from, so packing this text would
        // bring it back in lower case.
        QTest::newRow("upper case") << sha.toUpper() << false;
        QTest::newRow("one digit short") << sha.left(63) << false;
        // QString::replace changes the string it is called on, so it works on a copy and leaves
        // sha whole for the other rows.
        QTest::newRow("not hex") << QString(sha).replace(10, 1, QLatin1Char('g')) << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("short") << QStringLiteral("ab") << false;
        // Bytes that end like the record's own mark of a held text are held as that text.
        QTest::newRow("ends in the mark") << QStringLiteral("0123456789abcdef") + QString::fromLatin1(QByteArray("Quillane-text-hash-mark", 24).toHex()) << false;
    }
    void hashesReadBackExactly() {
        QFETCH(QString, hash);
        QFETCH(bool, packed);
        const MediaFile file = MediaFile::fromJson(record(1, "/t/1", QJsonValue::Null, hash));
        QCOMPARE(file.fileHash.isPacked(), packed);
        QCOMPARE(file.fileHash.text(), hash);
        QCOMPARE(file.fileHash.isEmpty(), hash.isEmpty());
        QCOMPARE(file.toJson().value("file_hash").toString(), hash);
        // A hash built directly from the text must equal the one read from the record, in the
        // packed form and in the held form alike.
        QVERIFY(file.fileHash == MediaHash(hash));
    }

    // Copies and moves of a URL read as the original, whether it is derived, a text of its own or empty.
    void urlCopiesReadAsTheOriginal_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("derived") << "http://h:1/gallery/thumb/64";
        QTest::newRow("held text") << "https://h/t/abc?sig=xyz";
        QTest::newRow("empty") << QString();
    }
    void urlCopiesReadAsTheOriginal() {
        QFETCH(QString, url);
        // The id 64 ends the first row's URL and does not occur in the second, so the same call
        // yields both forms.
        const MediaUrl original = MediaUrl::forRecord(url, 64);
        MediaUrl copy = original;
        MediaUrl moved = std::move(copy);
        QCOMPARE(moved.text(), url);
        QCOMPARE(original.text(), url);
        // The variable copy was moved from above. Assigning to it must make it fully usable again,
        // and the next line then overwrites its source, which must leave the text in copy alone.
        copy = moved;
        moved = MediaUrl(QStringLiteral("/other"));
        QCOMPARE(copy.text(), url);
        QCOMPARE(moved.text(), QStringLiteral("/other"));
        QCOMPARE(copy.isEmpty(), url.isEmpty());
        // Made from a URL, the optional is present even in the row where that URL is empty. Only
        // the default-constructed one is absent.
        OptionalMediaUrl present(copy);
        OptionalMediaUrl absent;
        const OptionalMediaUrl absentCopy = absent;
        QVERIFY(present.has_value() && !absentCopy.has_value());
        QCOMPARE(*present, url);
        absent = present;
        QCOMPARE(absent.toOptional(), std::optional<QString>(url));
    }

    // Optional numbers and texts: absent, zero or empty, and a value all come back as the server sent them.
    void optionalValuesReadBackExactly_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        for (const char* key : {"album_id", "stack_id", "live_pair_id"}) {
            QTest::addRow("%s absent", key) << key << QJsonValue(QJsonValue::Null);
            QTest::addRow("%s zero", key) << key << QJsonValue(0);
            // This is 2^53 - 1, the top of the range in which a double holds every whole number
            // exactly, so an id must survive JSON numbers up to here.
            QTest::addRow("%s value", key) << key << QJsonValue(qint64(9007199254740991));
            QTest::addRow("%s negative", key) << key << QJsonValue(-4);
        }
        for (const char* key : {"public_id", "description"}) {
            QTest::addRow("%s absent", key) << key << QJsonValue(QJsonValue::Null);
            QTest::addRow("%s empty", key) << key << QJsonValue(QString());
            QTest::addRow("%s text", key) << key << QJsonValue(QStringLiteral("Snow on the pass"));
        }
    }
    void optionalValuesReadBackExactly() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = record(5, "/t/5");
        json.insert(key, value);
        const MediaFile file = MediaFile::fromJson(json);
        // For the absent rows this also requires the key to be written. QJsonObject::value gives
        // Undefined for a missing key, which does not equal the expected Null.
        QCOMPARE(file.toJson().value(key), value);
        const MediaFile copy = file;
        QCOMPARE(copy.toJson().value(key), value);
        if (key == "album_id")
            QCOMPARE(file.albumId.has_value(), !value.isNull());
        if (key == "description")
            QCOMPARE(file.description.toOptional(),
                     value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    }

    // The fields must work in code written for std::optional: comparison with nullopt, assignment
    // from a plain value or an optional, value_or, the arrow operator, reset, and conversion back
    // to std::optional.
    void optionalValuesReadLikeOptionals() {
        MediaFileEntity f;
        QVERIFY(!f.stackId && f.stackId == std::nullopt && !f.publicId);
        f.stackId = 7;
        f.albumId = std::optional<qint64>(3);
        f.livePairId = std::nullopt;
        f.description = QStringLiteral("Harbour");
        QCOMPARE(*f.stackId, qint64(7));
        QCOMPARE(f.stackId.value_or(1), qint64(7));
        QVERIFY(f.albumId == std::optional<qint64>(3));
        QCOMPARE(f.livePairId.value_or(-1), qint64(-1));
        QCOMPARE(f.description->size(), 7);
        const std::optional<qint64> asOptional = f.stackId;
        QCOMPARE(asOptional, std::optional<qint64>(7));
        f.description.reset();
        QVERIFY(!f.description.has_value());
    }

    // File types are one text each, also past the number kept for the process: each reads back as given.
    void fileTypesReadBackExactly() {
        QJsonObject videoJson = record(1, "/t/1");
        // Inserting an existing key replaces its value, here the "image" that record() wrote.
        videoJson.insert("file_type", "video");
        const MediaFile video = MediaFile::fromJson(videoJson);
        QVERIFY(video.isVideo());
        for (int i = 0; i < 100; ++i) {
            QJsonObject json = record(i + 1, "/t/" + QString::number(i + 1));
            json.insert("file_type", QStringLiteral("kind-%1").arg(i));
            const MediaFile file = MediaFile::fromJson(json);
            // The copy is read as well as the first object, so a type must survive copying
            // whichever way its text is held.
            const MediaFile copy = file;
            QCOMPARE(copy.fileType.text(), QStringLiteral("kind-%1").arg(i));
            QCOMPARE(file.toJson().value("file_type").toString(), QStringLiteral("kind-%1").arg(i));
            QVERIFY(!copy.isVideo());
        }
        MediaFileEntity empty;
        QVERIFY(empty.fileType.isEmpty());
        QCOMPARE(empty.fileType, QString());
    }

    void weekdaysAreSharedTexts() {
        const QJsonObject day{{"day", 3}, {"day_of_week", "5"}, {"total_files", 0}, {"files", QJsonArray{}}};
        const GalleryDay one = GalleryDay::fromJson(day);
        const GalleryDay two = GalleryDay::fromJson(day);
        QCOMPARE(one.dayOfWeek, QStringLiteral("5"));
        // Again a comparison of addresses: two days parsed separately must point at the same
        // characters.
        QCOMPARE(one.dayOfWeek.constData(), two.dayOfWeek.constData());
    }
};

QTEST_GUILESS_MAIN(TestMediaRecordSharing)
#include "tst_media_record_sharing.moc"
