/*
 * Checks how gallery JSON is read into entities and how requests are written back out: media
 * files, gallery pages, the timeline, statistics, categories, video details and flags. Most cases
 * start from a small valid object and change one thing, then look at the entity or at whether
 * DecodeError was thrown. Together they fix how strict reading is: real numbers are cut to whole
 * ones and some missing or null values get a default, but a value of the wrong type fails the
 * whole answer. The request tests fix which filters are left out of a body and in what form the
 * others are sent.
 */
#include "core/paging/pagination.h"
#include "data/global_gallery/gallery_models.h"
#include "data/global_gallery/strict_json.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Text that is not a JSON object gives an empty object rather than an error, so a slip in a
// literal shows up later as missing keys.
QJsonObject parse(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

// Leaves out optional keys such as shot_at, album_id and is_archived, so a test sees their
// defaults unless it adds them.
QJsonObject baseFile() {
    return parse(R"({"id": 7, "file_hash": "abc", "file_type": "image", "width": 4000, "height": 3000,
                     "duration_sec": 0, "thumb_url": "/t/7", "file_url": "/f/7"})");
}

// An undefined value removes the key, while null is stored as null, so rows can tell a missing key
// from a null one. The object is taken by value, so the caller's copy does not change.
QJsonObject withValue(QJsonObject object, const QString& key, const QJsonValue& value) {
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

// Passing an undefined pagination leaves the key out altogether, which is not the same as an empty
// object: the first fails to read and the second does not.
QJsonObject page(const QJsonArray& data,
                 const QJsonValue& pagination = QJsonObject{{"pages", 3}, {"current", 1}}) {
    QJsonObject o{{"data", data}};
    if (!pagination.isUndefined())
        o.insert("pagination", pagination);
    return o;
}

} // namespace

// The slots share no state. Where a read may fail, just DecodeError is caught, so another kind of
// exception is not mistaken for a refused input.
class TestGalleryWire : public QObject {
    Q_OBJECT

private slots:
    // Each row sets or removes one key of a readable file, so a failure can come from that key
    // alone.
    void mediaFileReads_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("readable");
        // A real number is accepted for a whole-number field and loses its fraction, but the same
        // number sent as text is refused in the next row.
        QTest::newRow("real width truncated") << "width" << QJsonValue(12.9) << true;
        QTest::newRow("id as text fails") << "id" << QJsonValue("7") << false;
        QTest::newRow("missing id fails") << "id" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("missing thumb fails") << "thumb_url" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("hash as number fails") << "file_hash" << QJsonValue(5) << false;
        // Flags must be JSON booleans; 1 is not taken as true. A null flag, as in the next row,
        // reads as false.
        QTest::newRow("favourite as 1 fails") << "is_favorite" << QJsonValue(1) << false;
        QTest::newRow("archived null is false") << "is_archived" << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("album id null") << "album_id" << QJsonValue(QJsonValue::Null) << true;
        // An optional key may be null or missing, but when it holds something the type must fit.
        QTest::newRow("stack id as text fails") << "stack_id" << QJsonValue("3") << false;
        QTest::newRow("photo url as number fails") << "photo_url" << QJsonValue(3) << false;
        QTest::newRow("shot_at unreadable fails") << "shot_at" << QJsonValue("yesterday") << false;
        // The form is right but February has no 30th, so the date itself is checked, not just the
        // pattern.
        QTest::newRow("shot_at impossible date fails") << "shot_at" << QJsonValue("2024-02-30") << false;
        QTest::newRow("shot_at as number fails") << "shot_at" << QJsonValue(1700000000) << false;
        QTest::newRow("shot_at date only") << "shot_at" << QJsonValue("2024-03-05") << true;
    }
    void mediaFileReads() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, readable);
        const QJsonObject json = withValue(baseFile(), key, value);
        // Reading counts as successful unless the catch below clears this.
        bool ok = true;
        try {
            (void)MediaFile::fromJson(json);
        } catch (const DecodeError&) {
            ok = false;
        }
        QCOMPARE(ok, readable);
    }

    // 61.7 seconds are cut to 61, which is shown as 1:01. A file without a stack count is a stack
    // of one, while a missing edit count is zero.
    void mediaFileDefaults() {
        QJsonObject json = baseFile();
        json.insert("duration_sec", 61.7);
        json.insert("is_archived", QJsonValue::Null);
        const MediaFile f = MediaFile::fromJson(json);
        QCOMPARE(f.durationSec, 61);
        QCOMPARE(f.formattedDuration(), QStringLiteral("1:01"));
        QCOMPARE(f.stackCount, 1);
        QCOMPARE(f.editCount, 0);
        QVERIFY(!f.isArchived);
        QVERIFY(!f.shotAt);
        QVERIFY(!f.albumId);
        QVERIFY(!f.isVideo());
    }

    // Text without a zone is read as local time, and text with Z or an offset becomes UTC. The
    // expected values for local rows are built in local time too, so they hold in whatever zone
    // the test runs.
    void shotAtForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("date only is local midnight")
            << "2024-03-05" << QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime);
        QTest::newRow("zone-less is local")
            << "2024-03-05T10:20:30" << QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::LocalTime);
        QTest::newRow("blank separator")
            << "2024-03-05 10:20" << QDateTime(QDate(2024, 3, 5), QTime(10, 20), Qt::LocalTime);
        QTest::newRow("utc") << "2024-03-05T10:20:30.250Z"
                             << QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 250), Qt::UTC);
        // 10:20:30 at two hours ahead of UTC is 08:20:30 UTC.
        QTest::newRow("offset") << "2024-03-05T10:20:30+02:00"
                                << QDateTime(QDate(2024, 3, 5), QTime(8, 20, 30), Qt::UTC);
        // A negative offset is added back: 23:00 plus 1:30 is 00:30 on the next day, so the date
        // changes as well. The offset is also accepted without a colon.
        QTest::newRow("negative offset")
            << "2024-03-05T23:00:00-0130" << QDateTime(QDate(2024, 3, 6), QTime(0, 30), Qt::UTC);
    }
    void shotAtForms() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const MediaFile f = MediaFile::fromJson(withValue(baseFile(), "shot_at", text));
        QVERIFY(f.shotAt);
        // The instant and the time spec are compared apart, because QDateTime equality looks at
        // the instant alone. On a machine set to UTC a local time read as UTC would otherwise
        // pass.
        QCOMPARE(f.shotAt->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        QCOMPARE(f.shotAt->timeSpec(), expected.timeSpec());
    }

    void mediaFileRoundTrip() {
        QJsonObject json = withValue(baseFile(), "shot_at", "2024-03-05T10:20:30.250Z");
        json.insert("photo_url", "/p/7");
        json.insert("stack_id", 4);
        const MediaFile f = MediaFile::fromJson(json);
        const QJsonObject out = f.toJson();
        // The output has more keys than the input, since unset fields are written too: album_id as
        // null and is_favorite as false. A new field in toJson changes this count.
        QCOMPARE(out.size(), 25);
        QCOMPARE(out.value("shot_at").toString(), QStringLiteral("2024-03-05T10:20:30.250Z"));
        QVERIFY(out.value("album_id").isNull());
        QCOMPARE(out.value("is_favorite"), QJsonValue(false));
        QCOMPARE(out.value("stack_id").toInteger(), 4);
        // Reading the output and writing it again must give the same object, so no field is lost
        // or altered on the way.
        QCOMPARE(MediaFile::fromJson(out).toJson(), out);
    }

    // The type is compared with its case, so "Video" does not count as a video.
    void videoTypeIsExact() {
        MediaFileEntity f;
        f.fileType = "video";
        QVERIFY(f.isVideo());
        f.fileType = "Video";
        QVERIFY(!f.isVideo());
    }

    // Minutes are not split into hours: 3725 seconds are 62 * 60 + 5, so the text is 62:05.
    // Seconds are padded to two digits and minutes are not.
    void formattedDuration_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("75") << qint64(75) << "1:15";
        QTest::newRow("600") << qint64(600) << "10:00";
        QTest::newRow("over an hour") << qint64(3725) << "62:05";
    }
    void formattedDuration() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        MediaFileEntity f;
        f.durationSec = seconds;
        QCOMPARE(f.formattedDuration(), text);
    }

    // The size is rounded to whole pixels and kept between 1 and 1000000, and the pixel ratio is
    // kept between 1 and 4. An empty expected text stands for no URL at all.
    void photoUrlForScreen_data() {
        QTest::addColumn<QString>("photoUrl");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("expected");
        // 900.4 rounds down to 900, and a whole ratio is still written with one decimal.
        QTest::newRow("plain") << "/p/9" << 2.0 << 1440.0 << 900.4 << "/p/9?w=1440&h=900&dpr=2.0";
        // The URL has a query, so the new parameters are joined with an ampersand and the existing
        // t stays first.
        QTest::newRow("with query") << "/p/9?t=1" << 2.0 << 1440.0 << 900.4
                                    << "/p/9?t=1&w=1440&h=900&dpr=2.0";
        // 100.5 becomes 101 and 99.5 becomes 100, so halves do not go to the nearest even number.
        QTest::newRow("half rounds up") << "/p/9" << 1.5 << 100.5 << 99.5 << "/p/9?w=101&h=100&dpr=1.5";
        QTest::newRow("ratio below 1") << "/p/9" << 0.5 << 10.0 << 10.0 << "/p/9?w=10&h=10&dpr=1.0";
        QTest::newRow("ratio above 4") << "/p/9" << 5.0 << 10.0 << 10.0 << "/p/9?w=10&h=10&dpr=4.0";
        QTest::newRow("ratio 3") << "/p/9" << 3.0 << 10.0 << 10.0 << "/p/9?w=10&h=10&dpr=3.0";
        // Further decimals of the ratio are kept, not shortened to one.
        QTest::newRow("ratio 2.625") << "/p/9" << 2.625 << 10.0 << 10.0 << "/p/9?w=10&h=10&dpr=2.625";
        QTest::newRow("empty") << "" << 2.0 << 10.0 << 10.0 << "";
        // A layout not sized yet: never a size below one pixel.
        QTest::newRow("no width, a negative height") << "/p/9" << 1.0 << 0.0 << -366.0 << "/p/9?w=1&h=1&dpr=1.0";
        // 0.4 and 0.49 both round to 0 and are then lifted to 1.
        QTest::newRow("below half a pixel") << "/p/9" << 1.0 << 0.4 << 0.49 << "/p/9?w=1&h=1&dpr=1.0";
        // Neither value can be rounded to an integer. Infinity also gives 1, not the upper limit
        // that a very large finite size gets.
        QTest::newRow("not a number") << "/p/9" << 1.0 << qQNaN() << qInf() << "/p/9?w=1&h=1&dpr=1.0";
        QTest::newRow("beyond any screen") << "/p/9" << 1.0 << 1e300 << 2e6 << "/p/9?w=1000000&h=1000000&dpr=1.0";
    }
    void photoUrlForScreen() {
        QFETCH(QString, photoUrl);
        QFETCH(double, dpr);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, expected);
        MediaFileEntity f;
        f.photoUrl = photoUrl;
        const auto url = f.photoUrlForScreen(dpr, width, height);
        if (expected.isEmpty())
            QVERIFY(!url);
        else
            QCOMPARE(url.value_or(QString()), expected);
        // An unset photo URL gives no result, just as an empty one does.
        f.photoUrl.reset();
        QVERIFY(!f.photoUrlForScreen(dpr, width, height));
    }

    // The same entity is used twice, first nearly bare and then with many filters, to show what is
    // sent and what is left out.
    void listRequestBody() {
        GlobalGalleryListRequestEntity e;
        e.page = 2;
        e.perPage = 200;
        e.mediaType = GalleryMediaType::video;
        e.favouritesOnly = false;
        // A flag set to false and filters that were not set add no key, so the body holds just the
        // paging and the media type, sent as the number 2.
        QCOMPARE(GalleryListRequest::fromEntity(e).toJson(),
                 (QJsonObject{{"page", 2}, {"per_page", 200}, {"type", 2}}));

        // Given out of order on purpose: the body lists weekdays and tags in ascending order, so
        // the same choice gives the same body.
        e.weekdays = {7, 1, 3};
        e.tagIds = {12, 5};
        e.favouritesOnly = true;
        e.includeHidden = false;
        e.archivedOnly = true;
        e.undated = true;
        e.personId = 4;
        e.stackId = 9;
        // This id is set but does not go into the list body, as checked below.
        e.familyId = 17;
        // Just the calendar day is sent, so 00:00 and 23:59 of one day both become 2024-03-05.
        e.dateFrom = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        e.dateTo = QDateTime(QDate(2024, 3, 5), QTime(23, 59));
        const QJsonObject body = GalleryListRequest::fromEntity(e).toJson();
        QCOMPARE(body.value("weekdays").toArray(), (QJsonArray{1, 3, 7}));
        QCOMPARE(body.value("tag_ids").toArray(), (QJsonArray{5, 12}));
        QCOMPARE(body.value("favourites_only"), QJsonValue(true));
        // False is the same as not asking, so the key is absent rather than sent as false.
        QVERIFY(!body.contains("include_hidden"));
        QVERIFY(!body.contains("my_collection_only"));
        QCOMPARE(body.value("archived_only"), QJsonValue(true));
        QCOMPARE(body.value("undated"), QJsonValue(true));
        QCOMPARE(body.value("date_from").toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(body.value("date_to").toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(body.value("person_id").toInteger(), 4);
        QCOMPARE(body.value("stack_id").toInteger(), 9);
        QVERIFY(!body.contains("family_id"));

        // Built from the same entity, the timeline keeps the filters but drops paging, the stack
        // and the undated flag, even though they are set.
        const QJsonObject timeline = GalleryTimelineRequest::fromEntity(e).toJson();
        QVERIFY(!timeline.contains("page"));
        QVERIFY(!timeline.contains("per_page"));
        QVERIFY(!timeline.contains("stack_id"));
        QVERIFY(!timeline.contains("undated"));
        QCOMPARE(timeline.value("type").toInt(), 2);
        QCOMPARE(timeline.value("weekdays").toArray(), (QJsonArray{1, 3, 7}));
        QCOMPARE(timeline.value("person_id").toInteger(), 4);
    }

    // A false filter is left out, but a media type of 0 is still sent.
    void otherBodies() {
        QCOMPARE(GalleryStatisticsRequest{}.toJson(), QJsonObject{});
        QCOMPARE((GalleryStatisticsRequest{true, false}.toJson()),
                 (QJsonObject{{"my_collection_only", true}}));
        QCOMPARE((UsedCategoriesRequest{false, 0}.toJson()), (QJsonObject{{"type", 0}}));
        QCOMPARE((UsedCategoriesRequest{true, 0}.toJson()), (QJsonObject{{"my", true}, {"type", 0}}));
        // Here false is the new value to store, not a filter left unset, so it must be in the
        // body.
        QCOMPARE((SetFavoriteRequest{5, false}.toJson()),
                 (QJsonObject{{"file_id", 5}, {"is_favorite", false}}));
        QCOMPARE((SetHiddenRequest{5, true}.toJson()), (QJsonObject{{"file_id", 5}, {"is_hidden", true}}));
        // A request made without a height asks for 1080.
        QCOMPARE(RequestQualityRequest{}.toJson(), (QJsonObject{{"height", 1080}}));
    }

    void pageShapes_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("readable");
        // One valid day inside a valid month, from which the rows below make their broken copies.
        const QJsonObject day{
            {"day", 5}, {"day_of_week", "2"}, {"total_files", 1}, {"files", QJsonArray{baseFile()}}};
        const QJsonObject month{{"month", 3}, {"total_files", 1}, {"days", QJsonArray{day}}};
        QTest::newRow("good") << page({QJsonObject{
                                     {"year", 2024}, {"total_files", 1}, {"months", QJsonArray{month}}}})
                              << true;
        QTest::newRow("no pagination") << page({}, QJsonValue(QJsonValue::Undefined)) << false;
        // The pagination key has to be there, but its numbers may be missing.
        QTest::newRow("empty pagination") << page({}, QJsonObject{}) << true;
        QTest::newRow("data missing") << QJsonObject{{"pagination", QJsonObject{}}} << false;
        QTest::newRow("year total missing") << page({QJsonObject{{"year", 2024}}}) << false;
        QJsonObject badDay = day;
        // The weekday key must be present on a page's day; the timeline test below shows a null
        // one reading as empty text.
        badDay.remove("day_of_week");
        QTest::newRow("day without weekday")
            << page({QJsonObject{
                   {"year", 2024},
                   {"total_files", 1},
                   {"months", QJsonArray{QJsonObject{
                                  {"month", 3}, {"total_files", 1}, {"days", QJsonArray{badDay}}}}}}})
            << false;
        // One good file stands beside one with a number for a flag. The page must fail as a whole
        // instead of quietly losing the bad file.
        QJsonObject badFileDay = day;
        badFileDay.insert("files", QJsonArray{baseFile(), withValue(baseFile(), "is_favorite", 1)});
        QTest::newRow("one bad file fails the page")
            << page({QJsonObject{
                   {"year", 2024},
                   {"total_files", 1},
                   {"months", QJsonArray{QJsonObject{
                                  {"month", 3}, {"total_files", 1}, {"days", QJsonArray{badFileDay}}}}}}})
            << false;
        // A null list of months is readable, whereas a wrong type inside a month, as in the next
        // row, is not.
        QTest::newRow("months null")
            << page({QJsonObject{{"year", 2024}, {"total_files", 1}, {"months", QJsonValue::Null}}}) << true;
        QTest::newRow("month number as text")
            << page({QJsonObject{
                   {"year", 2024},
                   {"total_files", 1},
                   {"months",
                    QJsonArray{QJsonObject{{"month", "3"}, {"total_files", 1}, {"days", QJsonArray{}}}}}}})
            << false;
    }
    void pageShapes() {
        QFETCH(QJsonObject, json);
        QFETCH(bool, readable);
        // The conversion to an entity runs inside the same try, so an error raised at either step
        // counts as unreadable.
        bool ok = true;
        try {
            (void)GalleryResponse::fromJson(json).toEntity();
        } catch (const DecodeError&) {
            ok = false;
        }
        QCOMPARE(ok, readable);
    }

    // The gallery's page reads to the one paging entity the shared paging record gives.
    void pagingEntityIsShared() {
        // total and size are in the input but not in the entity, which keeps the 3 pages and the
        // current page 2.
        const QJsonObject paging{{"total", 250}, {"pages", 3}, {"current", 2}, {"size", 100}};
        const PaginationEntity gallery = GalleryResponse::fromJson(page({}, paging)).toEntity().pagination;
        QCOMPARE(gallery, toEntity(PaginationItemResponse::fromJson(paging)));
        QCOMPARE(gallery, (PaginationEntity{3, 2}));
    }

    // A group whose year is null or missing holds files without a date. It is read as year 0, and
    // its files are placed in month 0 and day 0, so code walking years, months and days needs no
    // special case.
    void undatedGroup() {
        QJsonArray files;
        for (int i = 1; i <= 10; ++i)
            files.append(withValue(baseFile(), "id", i));
        // Three groups: one undated with 12 counted and 10 sent, one undated with no files, and
        // one dated year that carries files directly.
        const GlobalGalleryResponseEntity e =
            GalleryResponse::fromJson(
                page({QJsonObject{{"year", QJsonValue::Null}, {"total_files", 12}, {"files", files}},
                      QJsonObject{{"total_files", 0}},
                      QJsonObject{{"year", 2023}, {"total_files", 3}, {"files", files}}},
                     QJsonObject{}))
                .toEntity();
        QCOMPARE(e.data.size(), 3);
        const GalleryDataEntity& undated = e.data[0];
        QCOMPARE(undated.year, 0);
        QCOMPARE(undated.totalFiles, 12);
        QCOMPARE(undated.months.size(), 1);
        QCOMPARE(undated.months[0].month, 0);
        // The month repeats the group's count of 12, not the 10 files that came with it.
        QCOMPARE(undated.months[0].totalFiles, 12);
        QCOMPARE(undated.months[0].days.size(), 1);
        QCOMPARE(undated.months[0].days[0].day, 0);
        QCOMPARE(undated.months[0].days[0].dayOfWeek, QString());
        QCOMPARE(undated.months[0].days[0].files.size(), 10);
        QCOMPARE(undated.months[0].days[0].files[9]->id, 10);
        QCOMPARE(e.data[1].year, 0);
        // With no files there is no month or day to make, so year 0 stays without months.
        QVERIFY(e.data[1].months.isEmpty());
        QCOMPARE(e.data[2].year, 2023);
        QVERIFY(e.data[2].months.isEmpty()); // a dated year keeps only its months
        // An empty pagination object reads as zero pages and current page zero.
        QCOMPARE(e.pagination, (PaginationEntity{0, 0}));
    }

    // Missing totals and a missing undated group stay unset, so callers can tell "not sent" from a
    // count of zero.
    void timelineShapes() {
        const GalleryTimelineSkeletonEntity empty =
            GalleryTimelineResponse::fromJson(parse(R"({"data": []})")).toEntity();
        QVERIFY(empty.years.isEmpty());
        QVERIFY(!empty.totals);
        QVERIFY(!empty.undated);

        // The year's 3.7 is cut to 3 and the null weekday becomes empty text. Totals with one
        // number get zeros for the rest, and an empty undated object is a group with count 0, not
        // an unset one.
        const GalleryTimelineSkeletonEntity s = GalleryTimelineResponse::fromJson(parse(R"({
            "data": [{"year": 2024, "total_files": 3.7, "months": [{"month": 3, "total_files": 3,
                       "days": [{"day": 5, "day_of_week": null, "total_files": 3}]}]}],
            "totals": {"total_files": 5}, "undated": {}})"))
                                                    .toEntity();
        QCOMPARE(s.years.size(), 1);
        QCOMPARE(s.years[0].totalFiles, 3);
        QCOMPARE(s.years[0].months[0].days[0].dayOfWeek, QString());
        QCOMPARE(s.totals, (GalleryStatisticsEntity{5, 0, 0, 0}));
        QCOMPARE(s.undated, GalleryUndatedEntity{0});

        // The timeline requires the months key in a year, while a year in a gallery page is
        // readable without it.
        bool failed = false;
        try {
            (void)GalleryTimelineResponse::fromJson(parse(R"({"data": [{"year": 2024, "total_files": 1}]})"));
        } catch (const DecodeError&) {
            failed = true;
        }
        QVERIFY(failed);
    }

    // 2.9 years are cut to 2.
    void statisticsAndCategories() {
        QCOMPARE(
            GalleryStatisticsResponse::fromJson(
                parse(R"({"total_files": 10, "total_years": 2.9, "total_photos": 8, "total_videos": 2})"))
                .toEntity(),
            (GalleryStatisticsEntity{10, 2, 8, 2}));
        // As an answer of its own, the statistics must hold more than total_files, although the
        // same single number is enough inside the timeline.
        bool failed = false;
        try {
            (void)GalleryStatisticsResponse::fromJson(parse(R"({"total_files": 10})"));
        } catch (const DecodeError&) {
            failed = true;
        }
        QVERIFY(failed);

        // A null slug becomes empty text, but a missing parent stays unset, so a top category is
        // not mistaken for a child of category 0.
        const auto categories = UsedCategoryResponse::listFromJson(
            QJsonDocument::fromJson(R"([{"id": 1, "slug": null, "name": "Animals", "file_count": 4},
                                        {"id": 2, "slug": "cat", "name": "Cats", "parent_id": 1, "file_count": 2}])")
                .array());
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories[0].slug, QString());
        QVERIFY(!categories[0].parentId);
        QCOMPARE(categories[1].parentId, std::optional<qint64>(1));
    }

    // Video details are read more loosely than files: nearly all keys may be missing, and unknown
    // status texts do not fail the answer.
    void videoInfo() {
        const VideoInfoEntity e = VideoInfoResponse::fromJson(parse(R"({
            "hls_url": "a/b/index.m3u8", "available_heights": [480, 1080.5, 480],
            "tier_master_urls": {"720": "x/720.m3u8", "auto": "x/auto.m3u8", "480": ""},
            "hd_status": "none", "duration_sec": 12})"))
                                      .toEntity();
        // 1080.5 is cut to 1080, and neither the order nor the repeated 480 is changed.
        QCOMPARE(e.availableHeights, (QList<qint64>{480, 1080, 480}));
        // Keys that are not numbers, such as "auto", are dropped. The empty URL for 480 keeps its
        // entry, and the keys come out in ascending order.
        QCOMPARE(e.tierMasterUrls.keys(), (QList<qint64>{480, 720}));
        QCOMPARE(e.tierMasterUrl(720), std::optional<QString>("x/720.m3u8"));
        // The stored URL is empty, so one is built from hls_url: its last part is replaced,
        // turning a/b/index.m3u8 into a/b/480/master.m3u8.
        QCOMPARE(e.tierMasterUrl(480), std::optional<QString>("a/b/480/master.m3u8"));
        QCOMPARE(e.durationSec, 12.0);
        // The status text says none, yet HD is ready and cannot be requested again, so the status
        // alone does not decide it.
        QVERIFY(e.isHdReady());
        QVERIFY(!e.canRequestHd());
        QCOMPARE(e.hlsStatus, HlsStatus::unknown);

        // A list where an object is expected gives no tier URLs instead of an error. With no
        // hls_url either, there is nothing to build a URL from, so the lookup returns nothing.
        const VideoInfoEntity none =
            VideoInfoResponse::fromJson(parse(R"({"tier_master_urls": [1, 2]})")).toEntity();
        QVERIFY(none.tierMasterUrls.isEmpty());
        QVERIFY(!none.tierMasterUrl(720));
        QCOMPARE(none.durationSec, 0.0);
        QCOMPARE(none.hdStatus, HdStatus::unknown);
        // An unknown status does not block a request when nothing shows that HD is there.
        QVERIFY(none.canRequestHd());

        // A height of 720 does not make HD ready, and while it is being processed a second request
        // is refused.
        const VideoInfoEntity processing =
            VideoInfoResponse::fromJson(parse(R"({"available_heights": [480, 720], "hd_status": "processing",
                                                 "hls_status": "not_needed"})"))
                .toEntity();
        QVERIFY(processing.isHdProcessing());
        QVERIFY(!processing.isHdReady());
        QVERIFY(!processing.canRequestHd());
        QCOMPARE(processing.hlsStatus, HlsStatus::notNeeded);
        QCOMPARE(processing.copyWith(HdStatus::ready).hdStatus, HdStatus::ready);

        // The loose reading has limits: a number for the URL or text among the heights still
        // fails.
        for (const QByteArray& bad :
             {QByteArray(R"({"hls_url": 5})"), QByteArray(R"({"available_heights": ["720"]})")}) {
            bool failed = false;
            try {
                (void)VideoInfoResponse::fromJson(parse(bad));
            } catch (const DecodeError&) {
                failed = true;
            }
            QVERIFY2(failed, bad.constData());
        }
        // Texts are matched with their case, and anything unmatched or missing gives unknown
        // instead of an error.
        QCOMPARE(videoQualityResultFromText(QStringLiteral("READY")), VideoQualityRequestResult::unknown);
        QCOMPARE(videoQualityResultFromText(std::nullopt), VideoQualityRequestResult::unknown);
        QCOMPARE(videoQualityResultFromText(QStringLiteral("not_needed")),
                 VideoQualityRequestResult::notNeeded);
    }

    // Both flags must be present and be booleans, since a default could overwrite a flag the user
    // had set. The id is in the answer but not in the entity.
    void flagResponse() {
        QCOMPARE(MediaFlagResponse::fromJson(parse(R"({"id": 3, "is_favorite": true, "is_hidden": false})"))
                     .toEntity(),
                 (MediaFlagEntity{true, false}));
        for (const QByteArray& bad : {QByteArray(R"({"id": 3, "is_favorite": true})"),
                                      QByteArray(R"({"id": 3, "is_favorite": 1, "is_hidden": false})")}) {
            bool failed = false;
            try {
                (void)MediaFlagResponse::fromJson(parse(bad));
            } catch (const DecodeError&) {
                failed = true;
            }
            QVERIFY(failed);
        }
    }
};

QTEST_GUILESS_MAIN(TestGalleryWire)
#include "tst_gallery_wire.moc"
