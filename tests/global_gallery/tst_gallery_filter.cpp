/*
 * Checks how a gallery filter counts its active criteria, turns date presets into calendar days,
 * applies changes to a copy and ends up as a request body. Filters pass through resolveDateRange
 * to give local midnights, or through toRequestEntity, GalleryListRequest::fromEntity and toJson
 * to give the final keys and strings. Where a date matters, the current day is passed in or read
 * from a fake clock, so results do not depend on the real date. The process time zone is the one
 * shared state: it is set before the other slots run, and the clock test relies on it.
 */
#include "data/global_gallery/gallery_models.h"
#include "domain/global_gallery/gallery_filter_model.h"
#include "fakes.h"

#include <QTest>

#include <ctime>

using Type = GalleryDateFilterType;
// Lets addColumn and QFETCH store the enum in a test table cell. The macro specialises a Qt
// template, so it has to stay at global scope.
Q_DECLARE_METATYPE(GalleryDateFilterType)

class TestGalleryFilter : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot by name, once, before the other tests.
    void initTestCase() {
        // A zone with daylight-saving changes: 31 March 2024 (02:00 → 03:00) and 27 October 2024.
        qputenv("TZ", "Europe/Berlin");
        // The C library keeps the zone it has already read, so the new TZ value is picked up for
        // certain only after this call.
        tzset();
    }

    void defaults() {
        const GalleryFilterModel& f = GalleryFilterModel::defaults();
        QVERIFY(f.isEmpty());
        QCOMPARE(f.activeCount(), 0);
        const auto [start, end] = f.resolveDateRange(QDate(2024, 5, 1));
        QVERIFY(!start);
        QVERIFY(!end);

        // These three fields narrow the request but do not count as filters: with all of them set,
        // the count stays 0 and isEmpty stays true. Do not read isEmpty as "nothing is narrowed".
        GalleryFilterModel scoped;
        scoped.archivedOnly = true;
        scoped.stackId = 4;
        scoped.personId = 2;
        QVERIFY(scoped.isEmpty());
        QCOMPARE(scoped.activeCount(), 0);
    }

    void activeCount() {
        GalleryFilterModel f;
        f.dateFilter = Type::custom;
        f.weekdays = {1, 2};
        f.favouritesOnly = true;
        f.myCollectionOnly = true;
        f.categoryIds = {3, 4, 5};
        // The date filter counts once, even as custom without a range. The weekday set counts once
        // whatever its size, while flags and categories count one by one: 1 + 1 + 2 + 3 = 7.
        QCOMPARE(f.activeCount(), 1 + 1 + 2 + 3);
        QVERIFY(!f.isEmpty());
        const auto [start, end] = f.resolveDateRange(QDate(2024, 5, 1));
        QVERIFY(!start); // custom without a range
        QVERIFY(!end);
    }

    // A row holds the preset, the current day, and the expected first and last day, both
    // inclusive.
    void dateRanges_data() {
        QTest::addColumn<Type>("type");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // Each row sits right after a daylight-saving change, where subtracting whole days of seconds
        // from local midnight lands on the evening before.
        QTest::newRow("today") << Type::today << QDate(2024, 4, 1) << QDate(2024, 4, 1) << QDate(2024, 4, 1);
        // 31 March has only 23 hours here, so 24 hours before midnight on 1 April is 23:00 on 30
        // March, which is the wrong day.
        QTest::newRow("yesterday after spring change")
            << Type::yesterday << QDate(2024, 4, 1) << QDate(2024, 3, 31) << QDate(2024, 3, 31);
        QTest::newRow("yesterday on change day")
            << Type::yesterday << QDate(2024, 3, 31) << QDate(2024, 3, 30) << QDate(2024, 3, 30);
        // 27 October has 25 hours, so 24 hours before midnight on the 28th is 01:00 on the 27th:
        // the right day, but caught by the midnight check.
        QTest::newRow("yesterday after autumn change")
            << Type::yesterday << QDate(2024, 10, 28) << QDate(2024, 10, 27) << QDate(2024, 10, 27);
        // The week is seven days including today, so the start is six days back: 3 April gives 28
        // March.
        QTest::newRow("last week across spring change")
            << Type::lastWeek << QDate(2024, 4, 3) << QDate(2024, 3, 28) << QDate(2024, 4, 3);
        QTest::newRow("last week across autumn change")
            << Type::lastWeek << QDate(2024, 10, 30) << QDate(2024, 10, 24) << QDate(2024, 10, 30);
        // The current month and year end today, not on their last calendar day.
        QTest::newRow("this month") << Type::thisMonth << QDate(2024, 4, 17) << QDate(2024, 4, 1)
                                    << QDate(2024, 4, 17);
        QTest::newRow("this month on the first")
            << Type::thisMonth << QDate(2024, 4, 1) << QDate(2024, 4, 1) << QDate(2024, 4, 1);
        QTest::newRow("this year") << Type::thisYear << QDate(2024, 4, 17) << QDate(2024, 1, 1)
                                   << QDate(2024, 4, 17);
    }
    void dateRanges() {
        QFETCH(Type, type);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        GalleryFilterModel f;
        f.dateFilter = type;
        const auto [from, to] = f.resolveDateRange(today);
        QVERIFY(from && to);
        QCOMPARE(from->date(), start);
        QCOMPARE(to->date(), end);
        QCOMPARE(from->time(), QTime(0, 0));
        // The upper bound is the start of the last day, not its end. Only its date goes into the
        // request.
        QCOMPARE(to->time(), QTime(0, 0));
        QCOMPARE(from->timeSpec(), Qt::LocalTime);
        QVERIFY(*from <= *to);

        // The same filter and day must give the same two dates in the JSON body, written as plain
        // ISO days without a time or zone.
        const QJsonObject body =
            GalleryListRequest::fromEntity(
                f.toRequestEntity(std::nullopt, GalleryMediaType::all, 1, 100, false, today))
                .toJson();
        QCOMPARE(body.value("date_from").toString(), start.toString(Qt::ISODate));
        QCOMPARE(body.value("date_to").toString(), end.toString(Qt::ISODate));
    }

    void clockDay() {
        FakeClock clock;
        // 1 April 2024, 00:30 in Berlin (22:30 UTC the day before).
        clock.now = QDateTime(QDate(2024, 3, 31), QTime(22, 30), Qt::UTC).toMSecsSinceEpoch();
        // Yesterday is counted from the local day, 1 April, and gives 31 March. Counting from the
        // UTC day would give 30 March.
        GalleryFilterModel f;
        f.dateFilter = Type::yesterday;
        const auto [from, to] = f.resolveDateRange(clock);
        QCOMPARE(from->date(), QDate(2024, 3, 31));
        QCOMPARE(to->date(), QDate(2024, 3, 31));
    }

    void customRange() {
        GalleryFilterModel f;
        f.dateFilter = Type::custom;
        f.customDateRange = GalleryDateRange{QDate(2024, 3, 30), QDate(2024, 4, 2)};
        // The day passed in has no influence on a custom range: 1 May lies outside it and the
        // bounds stay as chosen.
        const auto [from, to] = f.resolveDateRange(QDate(2024, 5, 1));
        QCOMPARE(from, std::optional<QDateTime>(QDate(2024, 3, 30).startOfDay()));
        QCOMPARE(to, std::optional<QDateTime>(QDate(2024, 4, 2).startOfDay()));
    }

    void copyWith() {
        GalleryFilterModel f;
        f.dateFilter = Type::custom;
        f.customDateRange = GalleryDateRange{QDate(2024, 1, 1), QDate(2024, 1, 2)};
        f.stackId = 9;
        f.archivedOnly = true;

        // Fields left unset in the changes keep their old value, as stackId and archivedOnly do
        // here. The clear flag wins over a range given in the same change.
        GalleryFilterModel::Changes clear;
        clear.dateFilter = Type::anytime;
        clear.clearCustomDateRange = true;
        clear.customDateRange = GalleryDateRange{QDate(2024, 2, 1), QDate(2024, 2, 2)};
        const GalleryFilterModel cleared = f.copyWith(clear);
        QCOMPARE(cleared.dateFilter, Type::anytime);
        QVERIFY(!cleared.customDateRange);
        QCOMPARE(cleared.stackId, std::optional<qint64>(9));
        QVERIFY(cleared.archivedOnly);

        // Setting a range does not switch the filter to custom. The caller has to change
        // dateFilter as well.
        GalleryFilterModel::Changes rangeOnly;
        rangeOnly.customDateRange = GalleryDateRange{QDate(2024, 2, 1), QDate(2024, 2, 2)};
        const GalleryFilterModel ranged = cleared.copyWith(rangeOnly);
        QCOMPARE(ranged.dateFilter, Type::anytime);
        QVERIFY(ranged.customDateRange);
    }

    void setsAreOrderFree() {
        GalleryFilterModel a;
        GalleryFilterModel b;
        // The same days go in in a different order, and equality must not notice.
        for (int d : {7, 1, 3})
            a.weekdays.insert(d);
        for (int d : {1, 3, 7})
            b.weekdays.insert(d);
        a.categoryIds = {12, 5};
        b.categoryIds = {5, 12};
        QCOMPARE(a, b);
    }

    void requestMapping() {
        GalleryFilterModel f;
        f.dateFilter = Type::today;
        f.weekdays = {7, 1};
        f.categoryIds = {12, 5};
        f.favouritesOnly = true;
        f.personId = 3;
        const QDate today(2024, 4, 1);

        // Asking for undated files drops the date bounds, although the filter is set to today.
        const GlobalGalleryListRequestEntity undated =
            f.toRequestEntity(17, GalleryMediaType::image, 2, 60, true, today);
        QVERIFY(!undated.dateFrom);
        QVERIFY(!undated.dateTo);
        QCOMPARE(undated.undated, std::optional<bool>(true));
        QCOMPARE(undated.familyId, std::optional<qint64>(17));
        QCOMPARE(undated.page, 2);
        QCOMPARE(undated.perPage, 60);

        const GlobalGalleryListRequestEntity e =
            f.toRequestEntity(std::nullopt, GalleryMediaType::image, 1, 200, false, today);
        QVERIFY(!e.undated);
        QVERIFY(!e.includeHidden); // false flags are absent, never false
        QVERIFY(!e.myCollectionOnly);
        QVERIFY(!e.archivedOnly);
        QVERIFY(!e.stackId);
        QCOMPARE(e.favouritesOnly, std::optional<bool>(true));
        const QJsonObject body = GalleryListRequest::fromEntity(e).toJson();
        // The sets were filled as 7, 1 and 12, 5. The body lists them in ascending order, so equal
        // filters give equal bodies.
        QCOMPARE(body.value("weekdays").toArray(), (QJsonArray{1, 7}));
        QCOMPARE(body.value("tag_ids").toArray(), (QJsonArray{5, 12}));
        QCOMPARE(body.value("person_id").toInteger(), 3);
        QCOMPARE(body.value("type").toInt(), 1);
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
        // whole list also catches a key that should have been left out.
        QCOMPARE(QStringList(body.keys()),
                 (QStringList{"date_from", "date_to", "favourites_only", "page", "per_page", "person_id",
                              "tag_ids", "type", "weekdays"}));

        // An empty filter adds nothing to the body: just paging and the media type remain.
        const QJsonObject plain =
            GalleryListRequest::fromEntity(
                GalleryFilterModel{}.toRequestEntity(std::nullopt, GalleryMediaType::all, 1, 100))
                .toJson();
        QCOMPARE(plain, (QJsonObject{{"page", 1}, {"per_page", 100}, {"type", 0}}));
    }
};

// Runs the tests with a QCoreApplication, without a GUI. The moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestGalleryFilter)
#include "tst_gallery_filter.moc"
