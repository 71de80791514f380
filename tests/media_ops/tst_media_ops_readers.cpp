/*
 * Feeds small JSON answers to the readers of the media operations and pins down which gaps they
 * fill with defaults and which defects they refuse with DecodeError. Each table row carries the
 * text, the expected refusal and a closure that calls one reader and judges what it returned. The
 * remaining tests build entities, directly or from such answers, and check the values they derive,
 * such as counts, ids, labels and local times. The time zone is set once before all of them,
 * because the edit times depend on it.
 */
#include "core/network/http_types.h"
#include "data/media/media_exif_models.h"
#include "data/media/media_models.h"
#include "domain/media/media_result_entities.h"

#include <QJsonDocument>
#include <QtTest>

#include <functional>

namespace {
// Text that does not parse gives an empty object and no error, so a typo in a literal shows up
// only as a wrong reading.
QJsonObject obj(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A media file object the gallery's reader accepts.
QByteArray mediaFile(qint64 id) {
    // Built with the model's own toJson, so the text keeps the form that its reader expects. Only
    // the id and a hash made from it are set, for example "h2" for id 2.
    MediaFile file;
    file.id = id;
    file.fileHash = QStringLiteral("h%1").arg(id);
    return QJsonDocument(file.toJson()).toJson(QJsonDocument::Compact);
}
} // namespace

using Check = std::function<bool(const QJsonObject&)>;
// QtTest keeps table cells as QVariant, so a type used in addColumn and QFETCH must be known to
// the meta-type system.
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(MediaExifEntity)

class TestMediaOpsReaders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Edit times are shown in local time; the table below expects Berlin.
        qputenv("TZ", "Europe/Berlin");
        // The C library may have read the zone already. This call makes it take up the changed
        // variable before a test converts a time.
        tzset();
    }

    // Each row reads one answer: `fails` says the whole answer must be refused, else `check` holds.
    void readers_data() {
        // In rows that must be refused the closure returns true after the read. That value is not
        // looked at when the reader throws, and when it does not throw, the row fails on the
        // refusal flag.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<Check>("check");
        const Check none = [](const QJsonObject&) { return true; };

        // A missing status is filled in as "error", so an item with an unknown outcome is not
        // taken for a success. The second argument of the reader names the field that holds the
        // count.
        QTest::newRow("copy item without status reads error")
            << QByteArray(R"({"results":[{"media_id":4}],"copied":0})") << false
            << Check([](const QJsonObject& j) {
                   const auto r = BetweenAlbumsResponse::fromJson(j, QStringLiteral("copied"));
                   return r.results.size() == 1 && r.results.first().status == u"error";
               });
        // Unlike the status, the id has no default, and one item without it refuses the whole
        // answer.
        QTest::newRow("copy item without media_id fails")
            << QByteArray(R"({"results":[{"status":"copied"}]})") << true << Check([](const QJsonObject& j) {
                   BetweenAlbumsResponse::fromJson(j, QStringLiteral("copied"));
                   return true;
               });
        // The album is optional, as the next row shows by leaving it out, but once present it must
        // be well formed. The text "seven" is no id.
        QTest::newRow("malformed album fails the move")
            << QByteArray(R"({"results":[],"moved":0,"target_album":{"id":"seven"}})") << true
            << Check([](const QJsonObject& j) {
                   BetweenAlbumsResponse::fromJson(j, QStringLiteral("moved"));
                   return true;
               });
        // The fraction is cut off and not rounded: 12.9 gives 12 and not 13.
        QTest::newRow("moved 12.9 truncates to 12")
            << QByteArray(R"({"results":[],"moved":12.9})") << false << Check([](const QJsonObject& j) {
                   return BetweenAlbumsResponse::fromJson(j, QStringLiteral("moved")).count == 12;
               });
        // The active version is required even when the list of versions is empty, while the next
        // row shows that the list itself may be missing.
        QTest::newRow("edits without active_version fail")
            << QByteArray(R"({"media_file_id":3,"versions":[]})") << true << Check([](const QJsonObject& j) {
                   EditVersionsResponse::fromJson(j);
                   return true;
               });
        QTest::newRow("edits without versions are empty")
            << QByteArray(R"({"media_file_id":3,"active_version":0})") << false
            << Check(
                   [](const QJsonObject& j) { return EditVersionsResponse::fromJson(j).versions.isEmpty(); });
        // Just the version number is given here. The missing address becomes an empty text, but
        // the missing edit id stays unset, so the two gaps have to be tested differently.
        QTest::newRow("edit version without thumb_url gets empty text")
            << QByteArray(R"({"media_file_id":3,"active_version":0,"versions":[{"version_no":0}]})") << false
            << Check([](const QJsonObject& j) {
                   const auto r = EditVersionsResponse::fromJson(j);
                   return r.versions.first().thumbUrl.isEmpty() && !r.versions.first().editId;
               });
        QTest::newRow("edit version without version_no fails")
            << QByteArray(R"({"media_file_id":3,"active_version":0,"versions":[{"edit_id":2}]})") << true
            << Check([](const QJsonObject& j) {
                   EditVersionsResponse::fromJson(j);
                   return true;
               });
        // The text "yes" is not converted to true: a wrong type is refused.
        QTest::newRow("mutation success must be a boolean")
            << QByteArray(R"({"success":"yes","active_version":1})") << true
            << Check([](const QJsonObject& j) {
                   EditMutationResponse::fromJson(j);
                   return true;
               });
        // Only the retention days are given. The list becomes empty, the total 0 and the automatic
        // purge off.
        QTest::newRow("trash without files: none, total 0")
            << QByteArray(R"({"retention_days":30})") << false << Check([](const QJsonObject& j) {
                   const auto r = MediaTrashResponse::fromJson(j);
                   return r.files.isEmpty() && r.total == 0 && r.retentionDays == 30 && !r.autoPurgeEnabled;
               });
        // The first file is good and the second has a text as its id. The good one is not returned
        // alone, so a page cannot come out short without notice.
        QTest::newRow("one refused trashed file fails the page")
            << (QByteArray(R"({"total":2,"files":[)") + mediaFile(1) + R"(,{"id":"two"}]})") << true
            << Check([](const QJsonObject& j) {
                   MediaTrashResponse::fromJson(j);
                   return true;
               });
        // The files keep the order of the answer, so id 2 is found at index 1.
        QTest::newRow("trash page of good files")
            << (QByteArray(R"({"total":2,"files":[)") + mediaFile(1) + "," + mediaFile(2) + "]}") << false
            << Check([](const QJsonObject& j) {
                   const auto r = MediaTrashResponse::fromJson(j);
                   return r.files.size() == 2 && r.files.at(1).id == 2 && r.total == 2;
               });
        // With all fields missing the check reads as "cannot restore", the cautious answer.
        QTest::newRow("quarantine check of {}: false and zeros")
            << QByteArray("{}") << false << Check([](const QJsonObject& j) {
                   const auto r = QuarantineRestoreCheckResponse::fromJson(j);
                   return !r.canRestore && r.files == 0 && r.restoreBytes == 0 && r.availableBytes == 0;
               });
        // The elements of the list are checked too, not just that it is a list: the number 1 is no
        // text.
        QTest::newRow("batch applied must hold texts")
            << QByteArray(R"({"files":2,"applied":[1]})") << true << Check([](const QJsonObject& j) {
                   MediaBatchResponse::fromJson(j);
                   return true;
               });
        // A count sent as the text "2" is refused and not parsed.
        QTest::newRow("batch files as text fails")
            << QByteArray(R"({"files":"2"})") << true << Check([](const QJsonObject& j) {
                   MediaBatchResponse::fromJson(j);
                   return true;
               });
        // A field of the wrong type is refused here as well, whereas the next row shows that
        // missing ones are left unset.
        QTest::newRow("exif camera a number fails")
            << QByteArray(R"({"camera":5})") << true << Check([](const QJsonObject& j) {
                   MediaExifResponse::fromJson(j);
                   return true;
               });
        QTest::newRow("exif without gps and place: none")
            << QByteArray(R"({"camera":"Orca"})") << false << Check([](const QJsonObject& j) {
                   const auto e = MediaExifResponse::fromJson(j).toEntity();
                   return e.camera == u"Orca" && !e.latitude && !e.longitude && !e.city && !e.country;
               });
        Q_UNUSED(none);
    }
    void readers() {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        QFETCH(Check, check);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        // A broken literal would parse to an empty object, and the reader might then refuse it for
        // the wrong reason. Only the row that means {} may be empty.
        QVERIFY(!object.isEmpty() || json == "{}");
        bool refused = false;
        bool held = false;
        // Only DecodeError counts as a refusal. Another exception is not caught here and so cannot
        // pass for one.
        try {
            held = check(object);
        } catch (const DecodeError&) {
            refused = true;
        }
        // The refusal is compared first. After a throw `held` is still false, so it is looked at
        // only in rows whose answer must be read.
        QCOMPARE(refused, fails);
        if (!fails)
            QVERIFY(held);
    }

    void copyLanded() {
        const MediaCopyBetweenResultEntity result({MediaCopyItemResultEntity(QStringLiteral("copied")),
                                                   MediaCopyItemResultEntity(QStringLiteral("duplicate")),
                                                   MediaCopyItemResultEntity(QStringLiteral("error")),
                                                   MediaCopyItemResultEntity(QStringLiteral("error"))});
        // A duplicate counts as landed, because its content is already at the target: one copied
        // and one duplicate give 2, and the two errors add nothing.
        QCOMPARE(result.landed(), 2);
        // An item without status reads as "error" on the wire, so it cannot count.
        const auto read =
            BetweenAlbumsResponse::fromJson(obj(R"({"results":[{"media_id":1}]})"), QStringLiteral("copied"));
        QVERIFY(!MediaCopyItemResultEntity(read.results.first().status).landed());
    }

    void moveIds() {
        // The count 7 is handed in apart from the items and must come back unchanged, although
        // just two of the three items went through. "relinked" counts as moved but is not among
        // the ids that left their context, so the two lists differ by id 2.
        const MediaMoveBetweenResultEntity result(
            7, {{1, QStringLiteral("moved")}, {2, QStringLiteral("relinked")}, {3, QStringLiteral("error")}});
        QCOMPARE(result.movedIds(), (QList<qint64>{1, 2}));
        QCOMPARE(result.leftContextIds(), (QList<qint64>{1}));
        QCOMPARE(result.moved, 7);
    }

    void locationLabel_data() {
        QTest::addColumn<MediaExifEntity>("exif");
        QTest::addColumn<QString>("label");
        // Fills just the four fields that the label is made from and leaves the others empty.
        const auto exif = [](std::optional<QString> city, std::optional<QString> country,
                             std::optional<double> lat, std::optional<double> lon) {
            return MediaExifEntity{{}, {}, {}, lat, lon, city, country, {}};
        };
        // The place name wins although both coordinates are given.
        QTest::newRow("city only") << exif(QStringLiteral("Berlin"), {}, 52.52, 13.405)
                                   << QStringLiteral("Berlin");
        // The city is present but empty here, which is not the same as unset. It must be skipped,
        // with no separator before the country.
        QTest::newRow("empty city, country")
            << exif(QString(), QStringLiteral("Germany"), {}, {}) << QStringLiteral("Germany");
        QTest::newRow("both") << exif(QStringLiteral("Berlin"), QStringLiteral("Germany"), {}, {})
                              << QStringLiteral("Berlin \u00B7 Germany");
        // Coordinates are written with four decimals, so 52.52 becomes 52.5200 and 13.405 becomes
        // 13.4050.
        QTest::newRow("coordinates") << exif({}, {}, 52.52, 13.405) << QStringLiteral("52.5200, 13.4050");
        // One coordinate alone is no position, so the label stays empty.
        QTest::newRow("latitude only") << exif({}, {}, 52.52, {}) << QString();
    }
    void locationLabel() {
        QFETCH(MediaExifEntity, exif);
        QFETCH(QString, label);
        QCOMPARE(exif.locationLabel(), label);
    }

    void editVersions() {
        const auto response = EditVersionsResponse::fromJson(obj(
            R"({"media_file_id":3,"active_version":0,"versions":[{"version_no":0,"width":4032,"height":3024,"created_at":0}]})"));
        const EditVersionsEntity entity = response.toEntity();
        // Version 0 alone does not count as an edit. Adding a version 1 below turns the answer to
        // true.
        QVERIFY(!entity.hasEdits());
        const EditVersionEntity& original = entity.versions.first();
        QCOMPARE(original.resolution(), QStringLiteral("4032 \u00D7 3024"));
        QCOMPARE(original.createdAt.timeSpec(), Qt::LocalTime);
        // The instant must stay the epoch while only its display moves to local time, so both the
        // milliseconds and the clock time are compared.
        QCOMPARE(original.createdAt.toMSecsSinceEpoch(), 0);
        QCOMPARE(original.createdAt.time(), QTime(1, 0)); // midnight UTC is one o'clock in Berlin
        EditVersionsEntity edited({original, EditVersionEntity(1, 9, 10, 10, 1, {}, true, {})});
        QVERIFY(edited.hasEdits());
    }
};

QTEST_GUILESS_MAIN(TestMediaOpsReaders)
#include "tst_media_ops_readers.moc"
