/*
 * Checks how the timeline model turns day counts, loaded files and a selection into a flat list of
 * rows, and how little it signals when these change. The helpers build a skeleton, which gives the
 * number of files per day, and a tree, which holds the files that have arrived. Each model test
 * sets the column count first, then feeds both to applyState, where days without files become
 * placeholder rows. Repeated calls with the same skeleton must update rows in place, while a new
 * skeleton resets the model. The last test covers a separate object, the scope cubit, and the
 * order in which stack and search cover the gallery.
 */
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "presentation/global_gallery/desktop_gallery_scope_cubit.h"
#include "presentation/global_gallery/gallery_timeline_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {
using Kind = GalleryTimelineModel::Kind;

// Groups (year, month, day, count) tuples into years and months. Only the last year and month are
// compared, so tuples of one month must stand next to each other; a month that came back later
// would get a second entry.
GalleryTimelineSkeletonEntity skeleton(const QList<std::tuple<int, int, int, qint64>>& days,
                                       qint64 undated = 0) {
    GalleryTimelineSkeletonEntity s;
    for (const auto& [y, m, d, n] : days) {
        if (s.years.isEmpty() || s.years.last().year != y)
            s.years.append({y, 0, {}});
        auto& year = s.years.last();
        if (year.months.isEmpty() || year.months.last().month != m)
            year.months.append({m, 0, {}});
        year.months.last().days.append({d, QStringLiteral("1"), n});
        // Counts are summed upwards from the days: 7 files on 9 March and 0 on 2 March give 7 for
        // the month and 7 for the year.
        year.months.last().totalFiles += n;
        year.totalFiles += n;
    }
    // With a count of zero the undated part keeps its default instead of holding a section of 0
    // files.
    if (undated > 0)
        s.undated = GalleryUndatedEntity{undated};
    return s;
}

// Ids run on from firstId, so files(100, 3) gives 100, 101 and 102. Calls whose trees are merged
// need ranges that don't overlap.
MediaFileList files(qint64 firstId, int n) {
    MediaFileList list;
    for (int i = 0; i < n; ++i) {
        auto f = std::make_shared<MediaFileEntity>();
        f->id = firstId + i;
        f->fileType = QStringLiteral("image");
        f->fileHash = QStringLiteral("abc");
        list.append(f);
    }
    return list;
}

// dayTotal is separate from the length of dayFiles so that a partly delivered day can be built,
// such as 3 files out of 7.
GalleryTree monthTree(int y, int m, int d, const MediaFileList& dayFiles, qint64 dayTotal) {
    GalleryDayEntity day{d, QStringLiteral("1"), dayTotal, dayFiles};
    GalleryMonthEntity month{m, dayTotal, {day}};
    return {GalleryDataEntity{y, dayTotal, {month}}};
}

QList<int> kinds(const GalleryTimelineModel& model) {
    QList<int> list;
    for (int r = 0; r < model.rowCount(); ++r)
        list.append(model.data(model.index(r), GalleryTimelineModel::KindRole).toInt());
    return list;
}
} // namespace

class TestGalleryTimelineModel : public QObject {
    Q_OBJECT
private slots:
    // The widths show three steps: 3 columns up to 500, 5 at 800 and 908, 8 from 1280 on.
    void columnRule_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 300.0 << 3;
        QTest::newRow("479") << 479.0 << 3;
        QTest::newRow("500") << 500.0 << 3;
        QTest::newRow("800") << 800.0 << 5;
        QTest::newRow("1000 minus rail") << 908.0 << 5;
        QTest::newRow("1280") << 1280.0 << 8;
        QTest::newRow("2000") << 2000.0 << 8;
    }
    void columnRule() {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(GalleryTimelineModel::resolveColumnCount(width), columns);
    }

    void unloadedDayStandsAsPlaceholderRows() {
        GalleryTimelineModel model;
        // The tester listens to the model's signals and fails the test when they don't fit its
        // rows, so each later applyState is checked for consistency too.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns(5);
        // Seven files at five columns need two rows, of 5 and 2. The day with no files keeps its
        // header but gets no placeholder row.
        model.applyState(skeleton({{2024, 3, 9, 7}, {2024, 3, 2, 0}}), {}, {});
        QCOMPARE(kinds(model),
                 (QList<int>{int(Kind::yearHeader), int(Kind::monthHeader), int(Kind::dayHeader),
                             int(Kind::placeholder), int(Kind::placeholder), int(Kind::dayHeader)}));
        // The day key is year * 10000 + month * 100 + day: 20240000 + 300 + 9.
        const int key = 20240309;
        QCOMPARE(model.data(model.index(3), GalleryTimelineModel::CountRole).toInt(), 5);
        QCOMPARE(model.data(model.index(3), GalleryTimelineModel::SeedRole).toLongLong(), key);
        QCOMPARE(model.data(model.index(3), GalleryTimelineModel::IsLastRowRole).toBool(), false);
        QCOMPARE(model.data(model.index(4), GalleryTimelineModel::CountRole).toInt(), 2);
        // A row's seed is the day key plus the number of files before it, so the second row of
        // five columns starts at key + 5.
        QCOMPARE(model.data(model.index(4), GalleryTimelineModel::SeedRole).toLongLong(), key + 5);
        QCOMPARE(model.data(model.index(4), GalleryTimelineModel::IsLastRowRole).toBool(), true);
        QCOMPARE(model.data(model.index(1), GalleryTimelineModel::MonthKeyRole).toString(),
                 QStringLiteral("202403"));
        QCOMPARE(model.rowForYear(2024), 0);
        QCOMPARE(model.activeYear(), 2024);
    }

    // A month's arrival changes only that month's rows: no reset.
    void monthArrivalChangesOnlyItsRows() {
        GalleryTimelineModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns(5);
        // Ten rows at first: the year at 0, May and its day at 1 and 2, placeholders of 5, 5 and 2
        // at rows 3 to 5, April and its day at 6 and 7, placeholders of 5 and 2 at 8 and 9.
        const auto s = skeleton({{2024, 5, 20, 12}, {2024, 4, 3, 7}});
        model.applyState(s, {}, {});
        const int before = model.rowCount();
        // The spies are attached after the first applyState, so filling the empty model doesn't
        // count.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // April arrives with 3 of its 7 files: two placeholder rows become one media row (the first
        // row keeps its place and takes the tiles, the second goes).
        const GalleryTree april = monthTree(2024, 4, 3, files(100, 3), 7);
        // A dated day that has files gets rows for those files only: the 4 files still absent from
        // April's total of 7 add no placeholders. The undated section below behaves differently.
        model.applyState(s, april, {});
        QCOMPARE(resets.count(), 0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.rowCount(), before - 1);
        const int mediaRow = model.rowCount() - 1;
        QCOMPARE(model.data(model.index(mediaRow), GalleryTimelineModel::KindRole).toInt(), int(Kind::media));
        QCOMPARE(model.data(model.index(mediaRow), GalleryTimelineModel::FilesRole).toList().size(), 3);

        // May arrives in full: 12 files in 3 rows, as many rows as its placeholders. A row of
        // placeholders and a row of tiles have one shape: the rows stay, only their data change.
        const GalleryTree both = GalleryTimelineOps::merge(april, monthTree(2024, 5, 20, files(200, 12), 12));
        // The spies add up over the whole test, so they are emptied before each step whose signals
        // are counted. The reset spy runs on, since its count must stay 0 until the final
        // skeleton.
        inserted.clear();
        removed.clear();
        changed.clear();
        model.applyState(s, both, {});
        QCOMPARE(resets.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 0);
        // The day's header (it now has files to select) and its three rows.
        QCOMPARE(changed.count(), 1);
        // The first two arguments of dataChanged are the top and bottom index, so one signal
        // covers rows 2 to 5 together.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 5);
        QCOMPARE(model.rowCount(), before - 1);
        QCOMPARE(model.data(model.index(3), GalleryTimelineModel::KindRole).toInt(), int(Kind::media));
        for (int r = 0; r < model.rowCount(); ++r) {
            const int kind = model.data(model.index(r), GalleryTimelineModel::KindRole).toInt();
            const int shape = model.data(model.index(r), GalleryTimelineModel::ShapeRole).toInt();
            // Placeholder rows report the media shape and other rows their own kind. This is what
            // lets tiles replace placeholders without removing and inserting rows.
            QCOMPARE(shape, kind == int(Kind::placeholder) ? int(Kind::media) : kind);
        }
        // The same tiles with a changed file: a data change only.
        changed.clear();
        inserted.clear();
        GalleryTree favourite = GalleryTimelineOps::applyFlags(both, {{200, MediaFlagEntity{true, false}}});
        model.applyState(s, favourite, {});
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(changed.count(), 1);

        // A selection marks the files; still no reset.
        model.applyState(s, both, {200, 201});
        QCOMPARE(resets.count(), 0);
        QVERIFY(model.data(model.index(3), GalleryTimelineModel::FilesRole)
                    .toList()
                    .first()
                    .toMap()
                    .value("selected")
                    .toBool());
        // A new skeleton resets.
        model.applyState(skeleton({{2023, 1, 1, 1}}), {}, {});
        QCOMPARE(resets.count(), 1);
    }

    void undatedSectionCountsPlaceholdersAfterLoadedFiles() {
        GalleryTimelineModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns(4);
        const auto s = skeleton({{2024, 1, 1, 1}}, 10);
        model.applyState(s, {}, {});
        // year, month, day, one placeholder; undated header and three placeholder rows (4, 4, 2)
        QCOMPARE(model.rowCount(), 8);
        QCOMPARE(model.undatedTotal(), 10);
        QCOMPARE(model.undatedHeaderRow(), 4);
        // Undated files travel in the same tree type under year 0, month 0 and day 0. Here 5 of
        // the 10 have arrived.
        GalleryDayEntity day{0, QString(), 10, files(500, 5)};
        GalleryTree undated{GalleryDataEntity{0, 10, {GalleryMonthEntity{0, 10, {day}}}}};
        model.applyState(s, undated, {});
        // header, media rows of 4 and 1, placeholders (4, 1)
        QCOMPARE(kinds(model).mid(4),
                 (QList<int>{int(Kind::undatedHeader), int(Kind::media), int(Kind::media),
                             int(Kind::placeholder), int(Kind::placeholder)}));
        // The seed continues after the loaded files: the first placeholder row stands behind 5 of
        // them, so its seed is 5.
        QCOMPARE(model.data(model.index(7), GalleryTimelineModel::SeedRole).toLongLong(), 5);
        QCOMPARE(model.data(model.index(8), GalleryTimelineModel::CountRole).toInt(), 1);
        // The range spans the whole model, yet the undated rows contribute no month key.
        QVERIFY(model.monthKeysInRange(0, model.rowCount() - 1) == QStringList{QStringLiteral("202401")});
    }

    // layer() gives 0 for the plain gallery, 1 for an open stack and 2 for a search on top of it.
    // Closing the search uncovers the stack with its id intact.
    void scopeLayers() {
        DesktopGalleryScopeCubit scope;
        QSignalSpy spy(&scope, &DesktopGalleryScopeCubit::stateChanged);
        scope.openSearch();
        scope.openStack(42, QStringLiteral("Group"));
        QCOMPARE(scope.layer(), 1); // opening a stack closes the search
        scope.openSearch();
        QCOMPARE(scope.layer(), 2);
        scope.closeSearch();
        QCOMPARE(scope.layer(), 1);
        QCOMPARE(scope.stackIdValue(), 42.0);
        scope.closeStack();
        QCOMPARE(scope.layer(), 0);
        // The count is taken just before the second close, so the check is only that closing a
        // stack that isn't open emits no signal.
        const int count = spy.count();
        scope.closeStack();
        QCOMPARE(spy.count(), count);
    }
};

// This main creates a QCoreApplication only, so tests added here can't use classes that need a GUI
// application.
QTEST_GUILESS_MAIN(TestGalleryTimelineModel)
#include "tst_gallery_timeline_model.moc"
