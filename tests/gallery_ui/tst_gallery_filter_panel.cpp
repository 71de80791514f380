// The filter panel's private copy of the gallery filter: the criteria operations and what the panel
// shows of them.
#include "presentation/global_gallery/gallery_filter_panel_state.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <ctime>

namespace {
GalleryCategoryEntity category(qint64 id, const QString& slug, std::optional<qint64> parent = {},
                               QList<GalleryCategoryEntity> children = {}) {
    GalleryCategoryEntity c;
    c.id = id;
    c.slug = slug;
    c.name = slug;
    c.parentId = parent;
    c.children = std::move(children);
    return c;
}
} // namespace

class TestGalleryFilterPanel : public QObject {
    Q_OBJECT
private slots:
    void emptyFilter() {
        GalleryFilterPanelState s;
        s.load(GalleryFilterModel::defaults(), {}, std::nullopt);
        QCOMPARE(s.dateFilterNumber(), int(GalleryDateFilterType::anytime));
        QCOMPARE(s.activeCount(), 0);
        QCOMPARE(s.fromText(), QStringLiteral("—"));
        QCOMPARE(s.toText(), QStringLiteral("—"));
        QCOMPARE(s.rangeDays(), -1);
        QVERIFY(!s.weekdaysChipOn() && !s.weekendsChipOn());
        QVERIFY(s.weekdayList().isEmpty());
        QVERIFY(!s.myCollectionOnly() && !s.favouritesOnly() && !s.includeHidden());
        QVERIFY(s.categoryRows().isEmpty());
        QCOMPARE(s.myTotalFiles(), 0);
        QVERIFY(!s.hasMyTotalFiles()); // not known: no figure
    }

    void customRangeThenAQuickFilter() {
        GalleryFilterPanelState s;
        s.load(GalleryFilterModel::defaults(), {}, GalleryStatisticsEntity{42, 1, 40, 2});
        s.chooseRange(QDate(2024, 1, 1), QDate(2024, 1, 15));
        QCOMPARE(s.dateFilterNumber(), int(GalleryDateFilterType::custom));
        QCOMPARE(s.rangeDays(), 14);
        QCOMPARE(s.fromText(), QStringLiteral("1 jan 2024"));
        QCOMPARE(s.toText(), QStringLiteral("15 jan 2024"));
        QCOMPARE(s.activeCount(), 1);
        QCOMPARE(s.myTotalFiles(), 42);
        QVERIFY(s.hasMyTotalFiles());
        s.chooseQuickFilter(int(GalleryDateFilterType::lastWeek));
        QCOMPARE(s.dateFilterNumber(), int(GalleryDateFilterType::lastWeek));
        QVERIFY(!s.hasCustomRange());
        QCOMPARE(s.fromText(), QStringLiteral("—"));
    }

    void weekdayChips() {
        GalleryFilterPanelState s;
        s.toggleDay(1);
        s.toggleDay(3);
        QVERIFY(!s.weekdaysChipOn());
        s.toggleWeekdaysChip();
        QCOMPARE(s.weekdayList(), (QVariantList{1, 2, 3, 4, 5}));
        QVERIFY(s.weekdaysChipOn());
        s.toggleDay(6);
        s.toggleWeekdaysChip();
        QCOMPARE(s.weekdayList(), (QVariantList{6}));
        s.toggleWeekendsChip();
        QCOMPARE(s.weekdayList(), (QVariantList{6, 7}));
        QVERIFY(s.weekendsChipOn());
        s.toggleWeekendsChip();
        QVERIFY(s.weekdayList().isEmpty());
    }

    void badgeCounts_data() {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<bool>("favourites");
        QTest::addColumn<QList<qint64>>("categories");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("count");
        QTest::newRow("three weekdays count once, favourites, two tags")
            << QList<int>{1, 2, 3} << true << QList<qint64>{4, 9} << false << 4;
        QTest::newRow("include hidden counts") << QList<int>{} << false << QList<qint64>{} << true << 1;
        QTest::newRow("nothing") << QList<int>{} << false << QList<qint64>{} << false << 0;
    }
    void badgeCounts() {
        QFETCH(QList<int>, days);
        QFETCH(bool, favourites);
        QFETCH(QList<qint64>, categories);
        QFETCH(bool, hidden);
        QFETCH(int, count);
        GalleryFilterPanelState s;
        for (int d : days)
            s.toggleDay(d);
        s.setFavouritesOnly(favourites);
        s.setIncludeHidden(hidden);
        for (qint64 id : categories)
            s.toggleCategory(double(id));
        QCOMPARE(s.activeCount(), count);
        QCOMPARE(s.chosenCategories(), int(categories.size()));
    }

    // Reset empties the copy, fixed scopes too; the gallery's own filter is untouched.
    void resetLeavesTheGallerysFilter() {
        GalleryFilterModel active = GalleryFilterModel::defaults();
        active.favouritesOnly = true;
        active.weekdays = {2};
        active.archivedOnly = true;
        const GalleryFilterModel before = active;
        GalleryFilterPanelState s;
        s.load(active, {}, std::nullopt);
        QCOMPARE(s.activeCount(), 2);
        s.reset();
        QCOMPARE(s.filter(), GalleryFilterModel{});
        QCOMPARE(s.activeCount(), 0);
        QCOMPARE(active, before);
    }

    // Calendar days, not elapsed seconds, through the local date-times the panel's picker hands
    // over (each day at local midnight) and the one it is opened with: a week across either change of
    // 2024 in Berlin reads 7, and the proposed start is 14 days back at local midnight.
    void daysAcrossADaylightSavingChange_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("proposedStart");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("fromText");
        QTest::addColumn<QString>("toText");
        QTest::newRow("spring forward, 31 March") << QDate(2024, 4, 1) << QDate(2024, 3, 18) << QDate(2024, 3, 25)
                                                  << QDate(2024, 4, 1) << "25 mar 2024" << "1 apr 2024";
        QTest::newRow("fall back, 27 October") << QDate(2024, 11, 3) << QDate(2024, 10, 20) << QDate(2024, 10, 21)
                                               << QDate(2024, 10, 28) << "21 oct 2024" << "28 oct 2024";
    }
    void daysAcrossADaylightSavingChange() {
        QFETCH(QDate, today);
        QFETCH(QDate, proposedStart);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, fromText);
        QFETCH(QString, toText);
        const QByteArray tz = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        {
            // The engine reads the zone when it is made.
            QQmlEngine engine;
            QQmlComponent component(&engine);
            component.setData("import QtQml\nimport Quillane\n"
                              "QtObject {\n"
                              "    property var panel\n"
                              "    function proposedStart() {\n"
                              "        const d = AppPickers.localDay(panel.pickerStart)\n"
                              "        return [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes()]\n"
                              "    }\n"
                              "    function pick(a, b) { panel.chooseRange(new Date(a[0], a[1] - 1, a[2]), new Date(b[0], b[1] - 1, b[2])) }\n"
                              "}\n",
                              QUrl(QStringLiteral("qrc:/Quillane/dst_probe.qml")));
            GalleryFilterPanelState s;
            s.setToday(today);
            std::unique_ptr<QObject> probe(
                component.createWithInitialProperties({{QStringLiteral("panel"), QVariant::fromValue(&s)}}));
            QVERIFY2(probe, qPrintable(component.errorString()));
            QVariant shown;
            QVERIFY(QMetaObject::invokeMethod(probe.get(), "proposedStart", Q_RETURN_ARG(QVariant, shown)));
            const QVariantList parts = shown.toList();
            QCOMPARE(parts, (QVariantList{proposedStart.year(), proposedStart.month(), proposedStart.day(), 0, 0}));
            const auto day = [](const QDate& d) { return QVariantList{d.year(), d.month(), d.day()}; };
            QVERIFY(QMetaObject::invokeMethod(probe.get(), "pick", Q_ARG(QVariant, day(from)), Q_ARG(QVariant, day(to))));
            QCOMPARE(s.fromText(), fromText);
            QCOMPARE(s.toText(), toText);
            QCOMPARE(s.rangeDays(), 7);
        }
        if (tz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", tz);
        tzset();
    }

    void categoriesDepthFirstWithTheirIcons() {
        const QList<GalleryCategoryEntity> roots{
            category(1, "animals", {}, {category(2, "pets", 1, {category(3, "cars", 2)}), category(4, "food", 1)}),
            category(5, "zeppelins")};
        GalleryFilterPanelState s;
        s.load(GalleryFilterModel::defaults(), roots, std::nullopt);
        QStringList got;
        for (const QVariant& row : s.categoryRows()) {
            const QVariantMap m = row.toMap();
            got << QStringLiteral("%1:%2:%3").arg(m.value("id").toLongLong()).arg(m.value("icon").toString()).arg(
                m.value("isChild").toBool() ? "child" : "root");
        }
        QCOMPARE(got, (QStringList{"1:pets:root", "2:pets:child", "3:directions_car:child", "4:restaurant:child",
                                   "5:label:root"}));
    }
};

QTEST_MAIN(TestGalleryFilterPanel)
#include "tst_gallery_filter_panel.moc"
