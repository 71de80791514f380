// The memory records as the server sends them: each key absent, null and of the wrong kind, the
// values derived from them, the video states, and the bodies of create and update.
#include "data/global_gallery/strict_json.h"
#include "data/timeline/memory_models.h"
#include "domain/timeline/memory_generation_tracker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace {

// The text has to be a valid JSON object. Anything else comes back as an empty object without an
// error, and the row would then test a record with no keys.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A complete file record that decodes. The id is repeated in thumb_url, so file(5) has "/t/5" and
// a test can tell from the URL which file was picked.
QJsonObject file(qint64 id) {
    return QJsonObject{{"id", id},        {"file_hash", "h"},   {"file_type", "image"},  {"width", 10},
                       {"height", 10},    {"duration_sec", 0},  {"thumb_url", QStringLiteral("/t/%1").arg(id)},
                       {"file_url", "/f"}};
}

// The text overloads turn each field into a QString, so that one column can hold the expectation
// for any key. An empty optional becomes "absent", which keeps it apart from a value such as 0,
// false or an empty text.
QString text(const std::optional<QString>& v) {
    return v ? *v : QStringLiteral("absent");
}
QString text(const std::optional<qint64>& v) {
    return v ? QString::number(*v) : QStringLiteral("absent");
}
QString text(const std::optional<bool>& v) {
    return v ? (*v ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("absent");
}
// A plain bool matches this overload exactly, so it is not converted to an optional and cannot
// come out as "absent".
QString text(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// Joins the ids in list order, so a reordered list is noticed too: files 3 and 4 give "3,4". An
// empty list gives an empty text, which is what the rows without files expect.
template <typename F> QString filesText(const QList<F>& files) {
    QStringList ids;
    for (const F& f : files)
        ids << QString::number(f.id);
    return ids.join(',');
}

// One key of a record: a value of the wrong kind, and what the record holds when the key is absent
// or null and when it has the base object's value.
struct KeyCase {
    // The name as it stands in the JSON. The field functions below use the same name to find the
    // member.
    QString key;
    QJsonValue wrong;
    // One expectation for two rows, since a null key must read the same as a missing one.
    QString whenAbsent;
    // Can differ from the JSON value: an id of 12.9 is expected as "12".
    QString asGiven;
};

// Builds four rows for each key, and each row changes at most that one key of the base object, so
// a failing row names the key at fault. The eleven keys of a memory make 44 rows. The base must
// itself be readable, or the rows that expect success would fail for another reason.
template <typename R>
void addKeyRows(const QJsonObject& base, const QList<KeyCase>& cases) {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("read");
    for (const KeyCase& c : cases) {
        QJsonObject absent = base;
        absent.remove(c.key);
        QJsonObject null = base;
        null.insert(c.key, QJsonValue::Null);
        QJsonObject wrong = base;
        wrong.insert(c.key, c.wrong);
        QTest::addRow("%s given", qPrintable(c.key)) << base << c.key << true << c.asGiven;
        QTest::addRow("%s absent", qPrintable(c.key)) << absent << c.key << true << c.whenAbsent;
        QTest::addRow("%s null", qPrintable(c.key)) << null << c.key << true << c.whenAbsent;
        // The expected text stays empty because checkKeyRow() does not compare it when decoding
        // fails.
        QTest::addRow("%s wrong kind", qPrintable(c.key)) << wrong << c.key << false << QString();
    }
}

// Decodes the row's object and reads one member back through the given function. R has to be named
// by the caller, since it cannot be deduced from a plain function pointer passed as std::function.
template <typename R>
void checkKeyRow(const std::function<QString(const R&, const QString&)>& field) {
    QFETCH(QJsonObject, json);
    QFETCH(QString, key);
    QFETCH(bool, readable);
    QFETCH(QString, read);
    // Stays empty if decoding throws, so has_value() tells whether the object was readable. Only
    // DecodeError counts as unreadable; another exception is not caught here and fails the test.
    std::optional<R> record;
    try {
        record = R::fromJson(json);
    } catch (const DecodeError&) {
    }
    QCOMPARE(record.has_value(), readable);
    if (record)
        QCOMPARE(field(*record, key), read);
}

// Each value differs from what the record holds without the key, so a field that is not read at
// all shows up. The id has a fraction to pin down that it is cut off: 12.9 must become 12, where
// rounding would give 13. For is_date_based even false will do, because the missing flag reads as
// "absent".
QJsonObject memoryBase() {
    return QJsonObject{{"id", 12.9},          {"type", "trip"},          {"title", "Lisbon"},
                       {"cover", file(3)},    {"audio_url", "http://a/1"}, {"is_date_based", false},
                       {"year", 2021},        {"years_ago", 3},          {"files", QJsonArray{file(3), file(4)}},
                       {"is_user_created", true}, {"can_edit", true}};
}

// Maps a JSON key to the member that should hold it. A new key needs a branch here as well as a
// row.
QString memoryField(const Memory& m, const QString& key) {
    if (key == u"id") return QString::number(m.id);
    if (key == u"type") return text(m.type);
    if (key == u"title") return text(m.title);
    // The cover is compared by its id alone; unreadableFileFailsTheFeed() deals with its other
    // keys.
    if (key == u"cover") return m.cover ? QString::number(m.cover->id) : QStringLiteral("absent");
    if (key == u"audio_url") return text(m.audioUrl);
    if (key == u"is_date_based") return text(m.isDateBased);
    if (key == u"year") return QString::number(m.year);
    if (key == u"years_ago") return QString::number(m.yearsAgo);
    if (key == u"files") return filesText(m.files);
    if (key == u"is_user_created") return text(m.isUserCreated);
    if (key == u"can_edit") return text(m.canEdit);
    // Matches no expected text, so a key without a branch above fails its readable rows.
    return QStringLiteral("?");
}

// As in memoryBase(), the values differ from the defaults. Here the fraction is on an optional
// number: a family_id of 7.5 is expected as 7.
QJsonObject detailBase() {
    return QJsonObject{{"id", 5},          {"type", "custom"},      {"title", "Ours"},   {"is_user_created", true},
                       {"family_id", 7.5}, {"cover_file_id", 4},    {"audio_track_id", 9},
                       {"files", QJsonArray{file(4)}}};
}

// Here the ids of family, cover and track are optional and can read "absent", while the record's
// own id is a plain number that falls back to 0.
QString detailField(const MemoryDetailResponse& d, const QString& key) {
    if (key == u"id") return QString::number(d.id);
    if (key == u"type") return text(d.type);
    if (key == u"title") return text(d.title);
    if (key == u"is_user_created") return text(d.isUserCreated);
    if (key == u"family_id") return text(d.familyId);
    if (key == u"cover_file_id") return text(d.coverFileId);
    if (key == u"audio_track_id") return text(d.audioTrackId);
    if (key == u"files") return filesText(d.files);
    return QStringLiteral("?");
}

// A complete status whose duration of 14.6 seconds is expected as 14, again cut off and not
// rounded.
QJsonObject videoBase() {
    return QJsonObject{{"status", "done"}, {"ready", true}, {"memory_video_id", 31}, {"duration_sec", 14.6},
                       {"download_url", "http://v/31.mp4"}};
}

QString videoField(const MemoryVideoStatusResponse& v, const QString& key) {
    // The status is compared by its name, so a missing one shows as "none" and not as "absent".
    if (key == u"status") return memoryVideoStatusText(v.status);
    if (key == u"ready") return text(v.ready);
    if (key == u"memory_video_id") return text(v.memoryVideoId);
    if (key == u"duration_sec") return text(v.durationSec);
    if (key == u"download_url") return text(v.downloadUrl);
    return QStringLiteral("?");
}

// Lists the names only; mutationBodies() uses the count to see that no extra key is sent.
QJsonArray keysOf(const QJsonObject& body) {
    QJsonArray keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.append(it.key());
    return keys;
}

} // namespace

// Each test feeds JSON to a record's fromJson() and checks what was read, mostly through the
// addKeyRows() and checkKeyRow() pair. The common rule is that a missing or null key gives a
// default or an absent value, while a value of the wrong kind throws DecodeError. Later tests go
// on to the entities made by toEntity(), the JSON written by toJson() and the generation tracker.
// The tests share no state, so their order does not matter.
class TestMemoriesWire : public QObject {
    Q_OBJECT

private slots:
    // Numbers fall back to 0, is_user_created and can_edit to false, and the list to empty, but
    // is_date_based keeps "absent" apart from false, which derivedValues() relies on. The wrong
    // kinds include near misses: the text "12" is no number, and 0 or 1 is no bool.
    void memoryKeys_data() {
        addKeyRows<Memory>(memoryBase(), {
            {"id", "12", "0", "12"},
            {"type", 1, "absent", "trip"},
            {"title", true, "absent", "Lisbon"},
            {"cover", "3", "absent", "3"},
            {"audio_url", 1, "absent", "http://a/1"},
            {"is_date_based", 0, "absent", "false"},
            {"year", "2021", "0", "2021"},
            {"years_ago", "3", "0", "3"},
            {"files", QJsonObject{}, "", "3,4"},
            {"is_user_created", 1, "false", "true"},
            {"can_edit", "yes", "false", "true"},
        });
    }
    void memoryKeys() { checkKeyRow<Memory>(&memoryField); }

    // A file of the list or a cover that cannot be read spoils the whole feed.
    void unreadableFileFailsTheFeed_data() {
        QTest::addColumn<QJsonObject>("feed");
        QJsonObject badFile = file(9);
        // The thumbnail URL is a key a file cannot do without, so removing it makes this otherwise
        // complete file unreadable.
        badFile.remove("thumb_url");
        QJsonObject inList = memoryBase();
        inList.insert("files", QJsonArray{file(3), badFile});
        QJsonObject asCover = memoryBase();
        asCover.insert("cover", badFile);
        QJsonObject notAnObject = memoryBase();
        notAnObject.insert("files", QJsonArray{file(3), 7});
        // A readable memory comes first, to show that the bad one is not simply skipped and the
        // rest kept.
        QTest::newRow("a file of the list") << QJsonObject{{"memories", QJsonArray{memoryBase(), inList}}};
        QTest::newRow("the cover") << QJsonObject{{"memories", QJsonArray{asCover}}};
        QTest::newRow("a file that is a number") << QJsonObject{{"memories", QJsonArray{notAnObject}}};
        QTest::newRow("a memory that is a text") << QJsonObject{{"memories", QJsonArray{memoryBase(), "x"}}};
    }
    void unreadableFileFailsTheFeed() {
        QFETCH(QJsonObject, feed);
        // The exception has to come from fromJson() itself, before any entity is made.
        QVERIFY_THROWS_EXCEPTION(DecodeError, MemoriesResponse::fromJson(feed));
    }

    // The two keys are independent: a feed without a version still delivers its memories, and a
    // version without memories gives an empty list. The version is cut to a whole number, so 4.7
    // reads as 4, and it is 0 when missing or null.
    void feedKeys_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("memories");
        QTest::addColumn<qint64>("version");
        const QJsonArray two{memoryBase(), memoryBase()};
        QTest::newRow("both given") << QJsonObject{{"memories", two}, {"generation_version", 4.7}} << true << 2 << qint64(4);
        QTest::newRow("no memories") << QJsonObject{{"generation_version", 4}} << true << 0 << qint64(4);
        QTest::newRow("memories null") << QJsonObject{{"memories", QJsonValue::Null}} << true << 0 << qint64(0);
        QTest::newRow("no version") << QJsonObject{{"memories", two}} << true << 2 << qint64(0);
        QTest::newRow("version null") << QJsonObject{{"memories", two}, {"generation_version", QJsonValue::Null}} << true << 2 << qint64(0);
        // A single memory in place of the list is refused, not taken as a list of one.
        QTest::newRow("memories an object") << QJsonObject{{"memories", memoryBase()}} << false << 0 << qint64(0);
        QTest::newRow("version a text") << QJsonObject{{"generation_version", "4"}} << false << 0 << qint64(0);
    }
    // Goes through to the entity, so the counts show that the conversion keeps the memories and
    // the version.
    void feedKeys() {
        QFETCH(QJsonObject, json);
        QFETCH(bool, readable);
        QFETCH(int, memories);
        QFETCH(qint64, version);
        std::optional<MemoriesFeedEntity> feed;
        try {
            feed = MemoriesResponse::fromJson(json).toEntity();
        } catch (const DecodeError&) {
        }
        QCOMPARE(feed.has_value(), readable);
        // After the expected failure there is no feed to look into.
        if (!feed)
            return;
        QCOMPARE(feed->memories.size(), memories);
        QCOMPARE(feed->generationVersion, version);
    }

    void detailKeys_data() {
        // In the files row the first "4" is the wrong value, a text in place of a list, and the
        // last "4" is the id of the one file read from the base object.
        addKeyRows<MemoryDetailResponse>(detailBase(), {
            {"id", "5", "0", "5"},
            {"type", 2, "absent", "custom"},
            {"title", QJsonArray{}, "absent", "Ours"},
            {"is_user_created", "true", "false", "true"},
            {"family_id", "7", "absent", "7"},
            {"cover_file_id", true, "absent", "4"},
            {"audio_track_id", "9", "absent", "9"},
            {"files", "4", "", "4"},
        });
    }
    void detailKeys() { checkKeyRow<MemoryDetailResponse>(&detailField); }

    // Follows the values into the entity, where the member for the track has another name:
    // audio_track_id 9 arrives as musicTrackId 9.
    void detailKeepsTitleTrackAndFiles() {
        const MemoryDetailEntity detail = MemoryDetailResponse::fromJson(detailBase()).toEntity();
        QCOMPARE(detail.title, std::optional<QString>(QStringLiteral("Ours")));
        QCOMPARE(detail.musicTrackId, std::optional<qint64>(9));
        QCOMPARE(detail.files.size(), 1);
        QCOMPARE(detail.files.first()->id, 4);
    }

    // An empty answer is readable and means id 0 and not deleted. Only wrong kinds are refused,
    // and that includes 1 in place of true.
    void mutationResponseKeys_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("both") << parse(R"({"id": 8.9, "deleted": true})") << true << qint64(8) << true;
        QTest::newRow("none") << QJsonObject{} << true << qint64(0) << false;
        QTest::newRow("nulls") << parse(R"({"id": null, "deleted": null})") << true << qint64(0) << false;
        QTest::newRow("id a text") << parse(R"({"id": "8"})") << false << qint64(0) << false;
        QTest::newRow("deleted a number") << parse(R"({"id": 8, "deleted": 1})") << false << qint64(0) << false;
    }
    void mutationResponseKeys() {
        QFETCH(QJsonObject, json);
        QFETCH(bool, readable);
        QFETCH(qint64, id);
        QFETCH(bool, deleted);
        // Left empty by a DecodeError, which the readable column is then checked against.
        std::optional<MemoryMutationResponse> r;
        try {
            r = MemoryMutationResponse::fromJson(json);
        } catch (const DecodeError&) {
        }
        QCOMPARE(r.has_value(), readable);
        if (!r)
            return;
        QCOMPARE(r->id, id);
        QCOMPARE(r->deleted, deleted);
    }

    // A missing status reads as "none", but a number in its place is an error. That differs from
    // an unknown text, which videoStatusTexts() shows to be accepted.
    void videoStatusKeys_data() {
        addKeyRows<MemoryVideoStatusResponse>(videoBase(), {
            {"status", 3, "none", "done"},
            {"ready", "true", "false", "true"},
            {"memory_video_id", "31", "absent", "31"},
            {"duration_sec", "14", "absent", "14"},
            {"download_url", 31, "absent", "http://v/31.mp4"},
        });
    }
    void videoStatusKeys() { checkKeyRow<MemoryVideoStatusResponse>(&videoField); }

    // Checks two things that do not depend on each other. The status text must match a known name
    // exactly, while a download needs ready to be true and a URL that is not empty.
    void videoStatusTexts_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("downloadable");
        QTest::newRow("pending") << QJsonObject{{"status", "pending"}} << "pending" << false;
        QTest::newRow("processing") << QJsonObject{{"status", "processing"}} << "processing" << false;
        QTest::newRow("failed") << QJsonObject{{"status", "failed"}} << "failed" << false;
        QTest::newRow("queued reads as none") << QJsonObject{{"status", "queued"}} << "none" << false;
        // Shows that independence: "DONE" is not recognised and reads as "none", yet the video can
        // be downloaded because it is ready and has a URL.
        QTest::newRow("capitals read as none") << QJsonObject{{"status", "DONE"}, {"ready", true}, {"download_url", "u"}}
                                               << "none" << true;
        QTest::newRow("ready with a URL") << QJsonObject{{"status", "done"}, {"ready", true}, {"download_url", "http://v"}}
                                          << "done" << true;
        // An empty URL counts as none, although the key is present.
        QTest::newRow("ready with an empty URL") << QJsonObject{{"status", "done"}, {"ready", true}, {"download_url", ""}}
                                                 << "done" << false;
        QTest::newRow("ready without a URL") << QJsonObject{{"status", "done"}, {"ready", true}} << "done" << false;
        QTest::newRow("a URL but not ready") << QJsonObject{{"status", "done"}, {"download_url", "http://v"}} << "done"
                                             << false;
    }
    // Nothing is caught here because each row must decode; a DecodeError fails the test.
    void videoStatusTexts() {
        QFETCH(QJsonObject, json);
        QFETCH(QString, status);
        QFETCH(bool, downloadable);
        const MemoryVideoStatusEntity entity = MemoryVideoStatusResponse::fromJson(json).toEntity();
        QCOMPARE(memoryVideoStatusText(entity.status), status);
        QCOMPARE(entity.isDownloadable(), downloadable);
    }

    // The expected text is the granularity, a space, and then date=count for each bucket. The date
    // is the one key that must be given: a missing count becomes 0 and a missing granularity
    // "day". The count is cut to a whole number, so 3.8 gives "2024-05-01=3".
    void bucketKeys_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("read");
        QTest::newRow("given") << parse(R"({"granularity": "day", "buckets": [{"date": "2024-05-01", "count": 3.8}]})")
                               << true << "day 2024-05-01=3";
        QTest::newRow("no granularity") << parse(R"({"buckets": [{"date": "2024-05-01"}]})") << true
                                        << "day 2024-05-01=0";
        // The space at the end is intended: it is the separator, followed by no buckets.
        QTest::newRow("granularity null") << parse(R"({"granularity": null, "buckets": []})") << true << "day ";
        QTest::newRow("no buckets") << parse(R"({"granularity": "day"})") << true << "day ";
        QTest::newRow("buckets null") << parse(R"({"buckets": null})") << true << "day ";
        QTest::newRow("count null") << parse(R"({"buckets": [{"date": "2024-05-01", "count": null}]})") << true
                                    << "day 2024-05-01=0";
        // One bucket without a date makes the whole answer unreadable.
        QTest::newRow("date missing") << parse(R"({"buckets": [{"count": 2}]})") << false << "";
        QTest::newRow("date null") << parse(R"({"buckets": [{"date": null, "count": 2}]})") << false << "";
        QTest::newRow("date a number") << parse(R"({"buckets": [{"date": 20240501}]})") << false << "";
        QTest::newRow("count a text") << parse(R"({"buckets": [{"date": "2024-05-01", "count": "2"}]})") << false << "";
        QTest::newRow("granularity a number") << parse(R"({"granularity": 1})") << false << "";
        QTest::newRow("buckets an object") << parse(R"({"buckets": {}})") << false << "";
    }
    // The granularity is taken from the response and the buckets from toEntity(), so both steps
    // are covered by one comparison.
    void bucketKeys() {
        QFETCH(QJsonObject, json);
        QFETCH(bool, readable);
        QFETCH(QString, read);
        std::optional<TimelineBucketsResponse> r;
        try {
            r = TimelineBucketsResponse::fromJson(json);
        } catch (const DecodeError&) {
        }
        QCOMPARE(r.has_value(), readable);
        if (!r)
            return;
        QStringList buckets;
        for (const TimelineBucketEntity& b : r->toEntity())
            buckets << b.date + QLatin1Char('=') + QString::number(b.count);
        QCOMPARE(r->granularity + QLatin1Char(' ') + buckets.join(','), read);
    }

    // These values are worked out from several keys at once, mainly the type, is_date_based,
    // is_user_created and the title. The rows cover the combinations where one key overrules
    // another.
    void derivedValues_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("onThisDay");
        QTest::addColumn<bool>("dateBased");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("music");
        // Holds the number of the enum value, so reordering the enum means updating this column.
        // In the rows 0 goes with no caption, 1 with a titled memory that is date-based or custom,
        // and 2 with on this day.
        QTest::addColumn<int>("caption"); // MemoryEntity::Caption
        QTest::newRow("period without the flag is date-based")
            << QJsonObject{{"type", "period"}, {"title", "T"}} << false << true << false << false << 1;
        // The date-based answer comes from the type here, but without a title there is still
        // nothing to show, so the caption is 0.
        QTest::newRow("trip without the flag is date-based")
            << QJsonObject{{"type", "trip"}} << false << true << false << false << 0;
        // A flag that is given wins over the type: false turns off date-based for on_this_day and
        // takes the caption away, title or not. This is why the record must keep a missing flag
        // apart from false.
        QTest::newRow("on this day with false is not date-based")
            << QJsonObject{{"type", "on_this_day"}, {"is_date_based", false}, {"title", "T"}} << true << false << false
            << false << 0;
        QTest::newRow("on this day")
            << QJsonObject{{"type", "on_this_day"}, {"years_ago", 1}} << true << true << false << false << 2;
        QTest::newRow("a flagged unknown kind is date-based")
            << QJsonObject{{"type", "birthday"}, {"is_date_based", true}, {"title", "T"}} << false << true << false
            << false << 1;
        QTest::newRow("custom not user-created is custom")
            << QJsonObject{{"type", "custom"}, {"is_user_created", false}, {"title", "Mine"}} << false << false << true
            << false << 1;
        // All three kinds hold at once here. The caption is 1 and not 2, so being custom is
        // considered before on this day.
        QTest::newRow("user-created on this day is custom")
            << QJsonObject{{"type", "on_this_day"}, {"is_user_created", true}, {"title", "Mine"}} << true << true
            << true << false << 1;
        QTest::newRow("custom without a title has no caption")
            << QJsonObject{{"type", "custom"}} << false << false << true << false << 0;
        QTest::newRow("no type nor flags has no caption")
            << QJsonObject{{"title", "T"}} << false << false << false << false << 0;
        // An audio_url that is present but empty has to count as no music.
        QTest::newRow("audio_url empty is no music")
            << QJsonObject{{"audio_url", ""}} << false << false << false << false << 0;
        QTest::newRow("audio_url given is music")
            << QJsonObject{{"audio_url", "http://a/1"}} << false << false << false << true << 0;
    }
    // Decodes without a catch, as each row is readable, and checks the five answers on the same
    // entity.
    void derivedValues() {
        QFETCH(QJsonObject, json);
        QFETCH(bool, onThisDay);
        QFETCH(bool, dateBased);
        QFETCH(bool, custom);
        QFETCH(bool, music);
        QFETCH(int, caption);
        const MemoryEntity m = Memory::fromJson(json).toEntity();
        QCOMPARE(m.isOnThisDay(), onThisDay);
        QCOMPARE(m.isDateBased(), dateBased);
        QCOMPARE(m.isCustom(), custom);
        QCOMPARE(m.hasAudio(), music);
        QCOMPARE(int(m.caption()), caption);
    }

    void coverIsTheCoverFileElseTheFirst_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("thumb");
        // The cover, file 5, is not in the list, so "/t/5" can only come from the cover key.
        QTest::newRow("the cover") << QJsonObject{{"cover", file(5)}, {"files", QJsonArray{file(1), file(2)}}} << "/t/5";
        QTest::newRow("the first file") << QJsonObject{{"files", QJsonArray{file(1), file(2)}}} << "/t/1";
        // With neither cover nor files the URL is empty, and asking for it must not fail.
        QTest::newRow("nothing") << QJsonObject{} << "";
    }
    void coverIsTheCoverFileElseTheFirst() {
        QFETCH(QJsonObject, json);
        QFETCH(QString, thumb);
        QCOMPARE(Memory::fromJson(json).toEntity().coverThumbUrl(), thumb);
    }

    void writersWriteAbsentAsNull() {
        const Memory bare = Memory::fromJson(QJsonObject{});
        const QJsonObject out = bare.toJson();
        // A record read from an empty object still writes each of its eleven keys, the same number
        // as memoryBase() has.
        QCOMPARE(out.size(), 11);
        // The five optional members are written as null; the others have plain defaults such as
        // the empty list checked below.
        for (const char* key : {"type", "title", "cover", "audio_url", "is_date_based"})
            QVERIFY2(out.value(QLatin1String(key)).isNull(), key);
        QCOMPARE(out.value("files").toArray().size(), 0);
        // What is written reads back the same.
        const Memory full = Memory::fromJson(memoryBase());
        // Compared with what was written and not with memoryBase(), whose id of 12.9 has already
        // become 12 on the first read.
        QCOMPARE(Memory::fromJson(full.toJson()).toJson(), full.toJson());
        const MemoryDetailResponse detail = MemoryDetailResponse::fromJson(QJsonObject{});
        QVERIFY(detail.toJson().value("family_id").isNull());
        QCOMPARE(MemoryDetailResponse::fromJson(detail.toJson()).toJson(), detail.toJson());
        const MemoriesResponse feed = MemoriesResponse::fromJson(QJsonObject{{"memories", QJsonArray{memoryBase()}}});
        QCOMPARE(MemoriesResponse::fromJson(feed.toJson()).toJson(), feed.toJson());
        // The outer parentheses are needed: the preprocessor does not group by braces and would
        // split the macro arguments at the comma.
        QCOMPARE((MemoryMutationResponse{3, true}).toJson(), parse(R"({"id": 3, "deleted": true})"));
        const TimelineBucketsResponse buckets =
            TimelineBucketsResponse::fromJson(parse(R"({"buckets": [{"date": "2024-05-01", "count": 2}]})"));
        // The input has no granularity, but the default taken on reading is written out, so the
        // key appears.
        QCOMPARE(buckets.toJson(), parse(R"({"granularity": "day", "buckets": [{"date": "2024-05-01", "count": 2}]})"));
    }

    // A zero id column stands for an option that is not set. The body must then lack the key
    // altogether, unlike the records above, which write null. The file list is the exception and
    // is sent even when empty.
    void mutationBodies_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<qint64>>("fileIds");
        QTest::addColumn<qint64>("cover");  // 0: none
        QTest::addColumn<qint64>("from");   // 0: none
        QTest::addColumn<qint64>("track");  // 0: none
        QTest::addColumn<QJsonObject>("body");
        // The ids are out of order on purpose: arrays compare by position, so sorting them on the
        // way would fail this row.
        QTest::newRow("files only") << QString() << QList<qint64>{3, 1, 2} << qint64(0) << qint64(0) << qint64(0)
                                    << parse(R"({"file_ids": [3, 1, 2]})");
        QTest::newRow("no files still sends the list") << QString() << QList<qint64>{} << qint64(0) << qint64(0)
                                                       << qint64(0) << parse(R"({"file_ids": []})");
        QTest::newRow("with cover and source") << QString() << QList<qint64>{3} << qint64(3) << qint64(12) << qint64(0)
                                               << parse(R"({"file_ids": [3], "cover_file_id": 3, "from_memory_id": 12})");
        QTest::newRow("everything") << "Lisbon" << QList<qint64>{3} << qint64(3) << qint64(12) << qint64(4)
                                    << parse(R"({"title": "Lisbon", "file_ids": [3], "cover_file_id": 3,
                                                 "from_memory_id": 12, "audio_track_id": 4})");
        // Has to be "" and not QString(): the first is empty but not null, and only a null text
        // means that there is no title.
        QTest::newRow("an empty title is a title") << "" << QList<qint64>{3} << qint64(0) << qint64(0) << qint64(0)
                                                   << parse(R"({"title": "", "file_ids": [3]})");
    }
    void mutationBodies() {
        QFETCH(QString, title);
        QFETCH(QList<qint64>, fileIds);
        QFETCH(qint64, cover);
        QFETCH(qint64, from);
        QFETCH(qint64, track);
        QFETCH(QJsonObject, body);
        // Turns the zero of a column into an unset option, so 0 itself cannot be tested as an id
        // here.
        const auto given = [](qint64 v) { return v ? std::optional<qint64>(v) : std::nullopt; };
        MemoryMutationRequest request;
        // Asks isNull() and not isEmpty(), or the row with the empty title would lose its title
        // and no longer match its body.
        request.title = title.isNull() ? std::nullopt : std::optional<QString>(title);
        request.fileIds = fileIds;
        request.coverFileId = given(cover);
        request.fromMemoryId = given(from);
        request.audioTrackId = given(track);
        // Objects compare by keys and values, so the order in which a row lists its keys does not
        // matter.
        QCOMPARE(request.toJson(), body);
        QCOMPARE(keysOf(request.toJson()).size(), body.size());
    }

    // Each row is a sequence of feeds, with the expected answer for each one at the same position
    // in the second list. The two lists must be equally long, because the test indexes the second
    // by the first.
    void generationTracker_data() {
        QTest::addColumn<QStringList>("loads"); // "scope=version"
        QTest::addColumn<QList<bool>>("changed");
        QTest::newRow("first feed of a scope") << QStringList{"personal=3"} << QList<bool>{false};
        QTest::newRow("same version") << QStringList{"personal=3", "personal=3"} << QList<bool>{false, false};
        // Traced: 3 is the first version seen, so false; 4 differs, so true; 4 again is false; 3
        // differs from 4, so true. Going back to a lower version counts as a change as well.
        QTest::newRow("each change once") << QStringList{"personal=3", "personal=4", "personal=4", "personal=3"}
                                          << QList<bool>{false, true, false, true};
        // The version is remembered per scope. With a single memory for both, 9 after 3 and the
        // final 3 after 9 would be reported as changes.
        QTest::newRow("scopes apart") << QStringList{"personal=3", "family:7=9", "family:7=9", "personal=3"}
                                      << QList<bool>{false, false, false, false};
    }
    void generationTracker() {
        QFETCH(QStringList, loads);
        QFETCH(QList<bool>, changed);
        // One tracker lasts for the whole sequence, since each answer depends on the feeds before
        // it, and a new one for each row keeps the rows apart.
        MemoryGenerationTracker tracker;
        for (qsizetype i = 0; i < loads.size(); ++i) {
            // Splits at the last equals sign: "family:7=9" gives the scope "family:7" and the
            // version 9.
            const qsizetype at = loads.at(i).lastIndexOf('=');
            QCOMPARE(tracker.onFeedLoaded(loads.at(i).left(at), loads.at(i).mid(at + 1).toLongLong()), changed.at(i));
        }
    }
};

// These tests open no window, so the variant without a GUI is enough and they can run where there
// is no display.
QTEST_GUILESS_MAIN(TestMemoriesWire)
#include "tst_memories_wire.moc"
