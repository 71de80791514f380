// The flat layout of the paged gallery list and its model.
#include "presentation/global_gallery/gallery_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Ids run on from first, so files(1, 7) holds ids 1 to 7. Lists that end up in one tree need
// ranges that don't meet, since the selection names a file by its id alone.
MediaFileList files(qint64 first, int count) {
    MediaFileList out;
    for (int i = 0; i < count; ++i) {
        auto f = std::make_shared<MediaFileEntity>();
        f->id = first + i;
        f->fileType = MediaFileEntity::sharedFileType(QStringLiteral("image"));
        out.append(f);
    }
    return out;
}

// The total is summed from the months and, through month(), from the days, so a header such as
// Y2024(7) can be checked against the files given to day().
GalleryDataEntity year(int y, QList<GalleryMonthEntity> months) {
    qint64 total = 0;
    for (const auto& m : months)
        total += m.totalFiles;
    return GalleryDataEntity{y, total, months};
}

GalleryMonthEntity month(int m, QList<GalleryDayEntity> days) {
    qint64 total = 0;
    for (const auto& d : days)
        total += d.totalFiles;
    return GalleryMonthEntity{m, total, days};
}

// The total is the length of the list, so this helper can't describe a day that has more files
// than are loaded. The undated cases need exactly that and build their entities by hand.
GalleryDayEntity day(int d, MediaFileList f) {
    return GalleryDayEntity{d, QStringLiteral("1"), qint64(f.size()), f};
}

// "Y2024(7) M3 D5(7) R5 R2*": kinds with their totals, tile rows with their size, * the last row.
QString shape(const QList<GalleryListItem>& items) {
    QStringList out;
    for (const auto& i : items) {
        // There is no default branch: a kind without a case here adds nothing to the text, so a
        // new kind needs its own letter before a layout with it can be compared.
        switch (i.kind) {
        case GalleryListItem::Kind::yearHeader:
            out << QStringLiteral("Y%1(%2)").arg(i.year).arg(i.total);
            break;
        case GalleryListItem::Kind::monthHeader:
            out << QStringLiteral("M%1").arg(i.month);
            break;
        case GalleryListItem::Kind::dayHeader:
            out << QStringLiteral("D%1(%2)").arg(i.day).arg(i.total);
            break;
        case GalleryListItem::Kind::media:
            // The star is added only to a row flagged as last: a day of 7 at 5 columns reads "R5
            // R2*", the full row without it and the remainder with it.
            out << QStringLiteral("R%1%2").arg(i.count).arg(i.isLastRow ? "*" : "");
            break;
        case GalleryListItem::Kind::undatedHeader:
            out << QStringLiteral("U(%1)").arg(i.total);
            break;
        }
    }
    return out.join(u' ');
}
} // namespace

// QtTest runs a slot once for each row of the slot with the same name plus _data, so a new case is
// normally one more row there.
class TestGalleryListModel : public QObject {
    Q_OBJECT
private slots:
    void flatLayout_data() {
        QTest::addColumn<GalleryTree>("tree");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one day of 7 at 5 columns")
            << GalleryTree{year(2024, {month(3, {day(5, files(1, 7))})})} << 5 << "Y2024(7) M3 D5(7) R5 R2*";
        // The undated group is a year, a month and a day that are all 0. Its total of 250 is kept
        // apart from the 100 loaded files: the header shows 250, while the rows come from the
        // loaded ones, 12 full rows of 8 for 96 files and a last row of 4.
        GalleryDataEntity undated{0, 250, {GalleryMonthEntity{0, 250, {GalleryDayEntity{0, "", 250, files(100, 100)}}}}};
        QTest::newRow("250 undated, 100 loaded") << GalleryTree{undated} << 8 << "U(250) R8 R8 R8 R8 R8 R8 R8 R8 R8 R8 R8 R8 R4*";
        // Day 6 keeps its header with a total of 0 but gets no tile row, and the year still counts
        // 0 + 3 = 3.
        QTest::newRow("a day without files: its header only")
            << GalleryTree{year(2024, {month(3, {day(6, {}), day(5, files(1, 3))})})} << 5 << "Y2024(3) M3 D6(0) D5(3) R3*";
        // The total says 9 but no file is loaded. The layout goes by the loaded files here, so not
        // even the undated header appears.
        GalleryDataEntity emptyUndated{0, 9, {GalleryMonthEntity{0, 9, {GalleryDayEntity{0, "", 9, {}}}}}};
        QTest::newRow("undated last, an empty undated group adds nothing")
            << GalleryTree{emptyUndated, year(2023, {month(1, {day(2, files(1, 3))})})} << 3 << "Y2023(3) M1 D2(3) R3*";
    }
    void flatLayout() {
        QFETCH(GalleryTree, tree);
        QFETCH(int, columns);
        QFETCH(QString, expected);
        QCOMPARE(shape(buildGalleryFlatLayout(tree, columns)), expected);
    }

    // 200 gives the same 3 columns as 480, so a narrow list doesn't drop to one or two. Doubling
    // 800 to 1600 raises 5 to 8 and not to 10, so the count doesn't grow in proportion to the
    // width.
    void columnsByWidth_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("480") << 480.0 << 3;
        QTest::newRow("800") << 800.0 << 5;
        QTest::newRow("1600") << 1600.0 << 8;
        QTest::newRow("narrow") << 200.0 << 3;
    }
    void columnsByWidth() {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(GalleryListModel::resolveColumnCount(width), columns);
    }

    // Header + 10 items: the next page from row 9; with a page loading the loader is row 11 of 12.
    void pagingTrigger_data() {
        QTest::addColumn<int>("lastVisible");
        QTest::addColumn<int>("itemCount");
        QTest::addColumn<bool>("reachedMax");
        QTest::addColumn<bool>("nextLoading");
        QTest::addColumn<bool>("undatedAllowed");
        // The expected answer is 0 for nothing, 1 for the next page and 2 for the undated files.
        QTest::addColumn<int>("request");
        QTest::newRow("row 8 of 11: nothing") << 8 << 11 << false << false << true << 0;
        // With 11 rows the last index is 10, so the request starts one row before the end: 11 - 2
        // = 9 asks, 8 doesn't.
        QTest::newRow("row 9 of 11: next page") << 9 << 11 << false << false << true << 1;
        QTest::newRow("row 10 of 11: next page") << 10 << 11 << false << false << true << 1;
        // Row 11 of 12 is the very end, yet the page already loading holds back a second request
        // for it.
        QTest::newRow("a page under way: nothing") << 11 << 12 << false << true << true << 0;
        // The position is that of the plain "row 10 of 11" case; only reachedMax differs, and it
        // turns the answer from 1 to 2.
        QTest::newRow("complete: undated") << 10 << 11 << true << false << true << 2;
        QTest::newRow("complete, a range or a stack: nothing") << 10 << 11 << true << false << false << 0;
        QTest::newRow("nothing visible") << -1 << 11 << false << false << true << 0;
    }
    void pagingTrigger() {
        QFETCH(int, lastVisible);
        QFETCH(int, itemCount);
        QFETCH(bool, reachedMax);
        QFETCH(bool, nextLoading);
        QFETCH(bool, undatedAllowed);
        QFETCH(int, request);
        QCOMPARE(GalleryListModel::pagingRequest(lastVisible, itemCount, reachedMax, nextLoading, undatedAllowed),
                 request);
    }

    void faces_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hasItems");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("undatedLoading");
        QTest::addColumn<bool>("loadFailed");
        // Kinds are 0 initial, 1 failed and 2 loaded. Faces are 0 the list, 1 the loader, 2 the
        // empty gallery, 3 the failure and 4 the failure of a first page.
        QTest::addColumn<int>("face");
        QTest::newRow("loading, nothing yet: loader") << 2 << false << true << false << false << 1;
        QTest::newRow("loading with items: the list") << 2 << true << true << false << false << 0;
        QTest::newRow("nothing, not loading: empty") << 2 << false << false << false << false << 2;
        QTest::newRow("nothing, undated loading: the list") << 2 << false << false << true << false << 0;
        QTest::newRow("failure") << 1 << false << false << false << false << 3;
        QTest::newRow("initial: loader") << 0 << false << false << false << false << 1;
        // Without loadFailed the same values give face 2. The two rows that follow set its limits:
        // items already there win over the failure, and so does a load under way.
        QTest::newRow("a first page that failed: no empty gallery, the failure") << 2 << false << false << false << true << 4;
        QTest::newRow("a failed reload that kept its items: the list") << 2 << true << false << false << true << 0;
        QTest::newRow("a retry under way: loader") << 2 << false << true << false << true << 1;
    }
    void faces() {
        QFETCH(int, kind);
        QFETCH(bool, hasItems);
        QFETCH(bool, loading);
        QFETCH(bool, undatedLoading);
        QFETCH(bool, loadFailed);
        QFETCH(int, face);
        QCOMPARE(GalleryListModel::faceFor(kind, hasItems, loading, undatedLoading, loadFailed), face);
    }

    // A new page is rows inserted at the end, never a reset; selection changes only its rows.
    void newPageInsertsRows() {
        GalleryListModel model;
        // The tester is attached before the first rows arrive, so it follows the model through
        // both trees and the selection, and reports a broken row count or signal order as a test
        // failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Set before the tree, since the width decides the rows: 7 files at 5 columns are two tile
        // rows, which with the year, month and day headers make the 5 rows expected below.
        model.setColumns(5);
        const GalleryDayEntity d5 = day(5, files(1, 7));
        const GalleryTree page1{year(2024, {month(3, {d5})})};
        model.applyTree(page1, {});
        QCOMPARE(model.rowCount(), 5);
        // The spies start after the first tree, so what that tree signals isn't counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // The next page adds a day to the same month: the shared rows stay.
        GalleryTree page2 = page1;
        // Only the day list grows; the year and month totals stay at 7, so the headers above carry
        // the same numbers as before.
        page2[0].months[0].days.append(day(4, files(20, 3)));
        model.applyTree(page2, {});
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserts.count(), 1);
        // Argument 1 of rowsInserted is the first new row. Rows 0 to 4 were there, so 5 means the
        // page was added behind them; its day header and one row of 3 files bring the count to 7.
        QCOMPARE(inserts.first().at(1).toInt(), 5);
        QCOMPARE(model.rowCount(), 7);
        model.applyTree(page2, {2});
        // The spy has been counting since before the second page, so a total of two also means
        // that inserting that page reported no changed row.
        QCOMPARE(changes.count(), 2); // the day header and the row holding file 2
        QCOMPARE(resets.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestGalleryListModel)
#include "tst_gallery_list_model.moc"
