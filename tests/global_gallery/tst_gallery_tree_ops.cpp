/*
 * Checks the tree operations of GalleryTimelineOps on small hand-built galleries: merging pages,
 * removing files, cutting a skeleton to a date range, applying flags and edits, looking files up
 * and cache-busting URLs. The helpers build trees from a few numbers, and flattening a tree to one
 * string per day lets a whole result be compared with a string list. Group totals are given apart
 * from the loaded files, because a tree usually holds just part of what the server counted. Each
 * test builds its own input, so the tests share no state and can run in any order.
 */
#include "domain/global_gallery/gallery_timeline_ops.h"

#include <QTest>

namespace {

// Both URLs derive from the id, so file 2 has /t/2 and /f/2 and a replaced URL is easy to tell
// from the first one. Each call makes a new object, so equal ids do not mean equal pointers.
MediaFilePtr file(qint64 id) {
    auto f = std::make_shared<MediaFileEntity>();
    f->id = id;
    f->fileType = QStringLiteral("image");
    f->thumbUrl = QStringLiteral("/t/%1").arg(id);
    f->fileUrl = QStringLiteral("/f/%1").arg(id);
    return f;
}

// The total is not taken from the ids: day(5, 30, {3, 4}) is a day of 30 files with two loaded.
// The weekday text is just number % 7 + 1, so day 5 gets "6"; it is stable for a number but is no
// real weekday.
GalleryDayEntity day(int number, qint64 total, std::initializer_list<qint64> ids) {
    GalleryDayEntity d{number, QString::number(number % 7 + 1), total, {}};
    for (qint64 id : ids)
        d.files.append(file(id));
    return d;
}

// The total is stored as given and is not summed from the months, so a test can build a year whose
// total is higher than its months show.
GalleryDataEntity year(int number, qint64 total, QList<GalleryMonthEntity> months) {
    return GalleryDataEntity{number, total, std::move(months)};
}

// Order and repeats are kept, so comparing the list also checks where a file was added.
QList<qint64> ids(const GalleryDayEntity& d) {
    QList<qint64> out;
    for (const auto& f : d.files)
        out.append(f->id);
    return out;
}

// year/month/day → ids, for comparing whole trees.
QStringList shape(const GalleryTree& tree) {
    // A year without months or a month without days leaves no line here, so an empty group left
    // behind would not show in a comparison.
    QStringList out;
    for (const auto& y : tree)
        for (const auto& m : y.months)
            for (const auto& d : m.days) {
                QStringList idTexts;
                for (const auto& f : d.files)
                    idTexts << QString::number(f->id);
                // Each arg() fills the lowest marker still open, so the calls must stay in the
                // order of the markers. March 5 with files 3 and 4 becomes
                // "2024(50)/3(40)/5(30):3,4".
                out << QStringLiteral("%1(%2)/%3(%4)/%5(%6):%7")
                           .arg(y.year)
                           .arg(y.totalFiles)
                           .arg(m.month)
                           .arg(m.totalFiles)
                           .arg(d.day)
                           .arg(d.totalFiles)
                           .arg(idTexts.join(','));
            }
    return out;
}

// The counts agree at each level: 4 + 6 = 10 in March 2024 and 2 in December 2023 make the 12 in
// the totals. The 3 undated files are counted apart from those 12. The clamp test relies on these
// sums.
GalleryTimelineSkeletonEntity skeleton() {
    GalleryTimelineSkeletonEntity s;
    s.years = {GalleryTimelineYearEntity{
                   2024,
                   10,
                   {GalleryTimelineMonthEntity{
                       3, 10, {GalleryTimelineDayEntity{5, "2", 4}, GalleryTimelineDayEntity{6, "3", 6}}}}},
               GalleryTimelineYearEntity{
                   2023, 2, {GalleryTimelineMonthEntity{12, 2, {GalleryTimelineDayEntity{31, "7", 2}}}}}};
    s.totals = GalleryStatisticsEntity{12, 2, 10, 2};
    s.undated = GalleryUndatedEntity{3};
    return s;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with the suffix _data supplies the
// rows for the slot without it.
class TestGalleryTreeOps : public QObject {
    Q_OBJECT

private slots:
    // An empty tree on either side must give back the other one with its totals, here 5 with two
    // files loaded.
    void mergeEmptyCases() {
        const GalleryTree tree{year(2024, 5, {GalleryMonthEntity{3, 5, {day(5, 5, {1, 2})}}})};
        QCOMPARE(shape(GalleryTimelineOps::merge(tree, {})), shape(tree));
        QCOMPARE(shape(GalleryTimelineOps::merge({}, tree)), shape(tree));
    }

    void mergeOverlappingPages() {
        const GalleryTree first{
            year(2024, 50, {GalleryMonthEntity{3, 40, {day(6, 10, {1, 2}), day(5, 30, {3, 4})}}})};
        // The 99s differ from the 50, 40 and 30 of the first page on purpose: a merge that took
        // over or added the page's totals would show at once. Day 1 is new in a known month, month
        // 1 is new in a known year, and 2023 is a new year, so a new group is met at each level.
        const GalleryTree second{year(2024, 99,
                                      {GalleryMonthEntity{3, 99, {day(5, 99, {4, 5, 5}), day(1, 7, {6})}},
                                       GalleryMonthEntity{1, 3, {day(2, 3, {7})}}}),
                                 year(2023, 8, {GalleryMonthEntity{12, 8, {day(31, 8, {8})}}})};
        const GalleryTree merged = GalleryTimelineOps::merge(first, second);
        // Matched groups keep their totals; new groups go last in arrival order; 4 is known in day 5,
        // the page's repeated 5 is added each time.
        QCOMPARE(shape(merged),
                 (QStringList{"2024(50)/3(40)/6(10):1,2", "2024(50)/3(40)/5(30):3,4,5,5",
                              "2024(50)/3(40)/1(7):6", "2024(50)/1(3)/2(3):7", "2023(8)/12(8)/31(8):8"}));
        // The inputs stay as they were.
        QCOMPARE(shape(first), (QStringList{"2024(50)/3(40)/6(10):1,2", "2024(50)/3(40)/5(30):3,4"}));
    }

    // The two merges differ in the id check alone here: merge() drops the page's 2 because day 5
    // has it, while mergeGalleryTree() appends the page's files as they come. Callers of the
    // second must cope with repeats where pages overlap.
    void mergeWithoutIdCheckKeepsRepeats() {
        const GalleryTree first{year(2024, 3, {GalleryMonthEntity{3, 3, {day(5, 3, {1, 2})}}})};
        const GalleryTree page{year(2024, 3, {GalleryMonthEntity{3, 3, {day(5, 3, {2, 3})}}})};
        QCOMPARE(ids(GalleryTimelineOps::merge(first, page)[0].months[0].days[0]), (QList<qint64>{1, 2, 3}));
        QCOMPARE(ids(mergeGalleryTree(first, page)[0].months[0].days[0]), (QList<qint64>{1, 2, 2, 3}));
    }

    // Known ids are looked up within the matching day, not the whole tree, so 2 standing in day 6
    // does not keep the page from adding it to day 5.
    void mergeAddsIdStandingInAnotherDay() {
        const GalleryTree first{year(2024, 3, {GalleryMonthEntity{3, 3, {day(5, 1, {1}), day(6, 1, {2})}}})};
        const GalleryTree page{year(2024, 3, {GalleryMonthEntity{3, 3, {day(5, 1, {2})}}})};
        QCOMPARE(ids(GalleryTimelineOps::merge(first, page)[0].months[0].days[0]), (QList<qint64>{1, 2}));
    }

    // Totals stay the server's, less what was removed: 100 files of a year with 5 loaded is 97 after
    // three of them went, not 2.
    void removeLowersTotals() {
        const GalleryTree tree{year(2024, 100,
                                    {GalleryMonthEntity{3, 90, {day(6, 50, {1, 2, 3}), day(5, 40, {4})}},
                                     GalleryMonthEntity{2, 10, {day(1, 10, {5})}}}),
                               year(2023, 20, {GalleryMonthEntity{12, 20, {day(31, 20, {6, 7})}}}),
                               year(0, 4, {GalleryMonthEntity{0, 4, {day(0, 4, {8})}}})};
        QCOMPARE(shape(GalleryTimelineOps::removeFilesByIds(tree, {})),
                 (QStringList{"2024(100)/3(90)/6(50):1,2,3", "2024(100)/3(90)/5(40):4",
                              "2024(100)/2(10)/1(10):5", "2023(20)/12(20)/31(20):6,7", "0(4)/0(4)/0(4):8"}));
        // March loses 2 and 4, so 90 becomes 88, and 2024 also loses 5, so 100 becomes 97. Groups
        // with no loaded file left are dropped even though their totals are above zero, such as
        // day 5 with 39 to go. The parents still count those, hence 88 beside a single day of 49.
        // The unknown id 99 lowers nothing.
        QCOMPARE(shape(GalleryTimelineOps::removeFilesByIds(tree, {2, 4, 5, 6, 7, 99})),
                 (QStringList{"2024(97)/3(88)/6(49):1,3", "0(4)/0(4)/0(4):8"}));
        // Just the groups above a removed file change: 1 lowers its day, month and year by one,
        // and 8 empties the undated year 0, which goes.
        QCOMPARE(shape(GalleryTimelineOps::removeFilesByIds(tree, {8, 1})),
                 (QStringList{"2024(99)/3(89)/6(49):2,3", "2024(99)/3(89)/5(40):4",
                              "2024(99)/2(10)/1(10):5", "2023(20)/12(20)/31(20):6,7"}));
        // Checked on the tree itself, since shape() could not show an empty year left behind.
        QVERIFY(GalleryTimelineOps::removeFilesByIds(tree, {1, 2, 3, 4, 5, 6, 7, 8}).isEmpty());
    }

    // Each removed occurrence counts: two copies of 1 take the totals from 9 to 7, not 8.
    void removeRepeatedIds() {
        const GalleryTree tree{year(2024, 9, {GalleryMonthEntity{3, 9, {day(5, 9, {1, 2, 1})}}})};
        QCOMPARE(shape(GalleryTimelineOps::removeFilesByIds(tree, {1})),
                 (QStringList{"2024(7)/3(7)/5(7):2"}));
    }

    void removeFromSkeleton() {
        const GalleryTimelineSkeletonEntity s = skeleton();
        // The skeleton holds counts without ids, so the tree is what tells which day a removed
        // file belongs to.
        const GalleryTree tree{
            year(2024, 10, {GalleryMonthEntity{3, 10, {day(5, 4, {1, 2, 3, 4}), day(6, 6, {5})}}}),
            year(0, 3, {GalleryMonthEntity{0, 3, {day(0, 3, {9})}}})};
        // An id that is not in the tree cannot be placed in a day, so the skeleton comes back
        // equal.
        QCOMPARE(GalleryTimelineOps::removeFilesFromSkeleton(s, tree, {77}), s);
        GalleryTimelineSkeletonEntity lessUndated = s;
        // File 9 stands in year 0, so it lowers the undated count from 3 to 2 and leaves the dated
        // years alone.
        lessUndated.undated->totalFiles -= 1;
        QCOMPARE(GalleryTimelineOps::removeFilesFromSkeleton(s, tree, {77, 9}), lessUndated);
        // Day 5 loses all 4 files and disappears at zero, day 6 goes from 6 to 5, and the year
        // from 10 to 5. The statistics in totals stay at 12, and the weekday "3" comes from the
        // skeleton, not from the tree's day.
        const GalleryTimelineSkeletonEntity out =
            GalleryTimelineOps::removeFilesFromSkeleton(s, tree, {1, 2, 3, 4, 5});
        QCOMPARE(out.years.size(), 2);
        QCOMPARE(out.years[0].totalFiles, 5);
        QCOMPARE(out.years[0].months[0].days.size(), 1);
        QCOMPARE(out.years[0].months[0].days[0], (GalleryTimelineDayEntity{6, "3", 5}));
        QCOMPARE(out.years[1], s.years[1]);
        QCOMPARE(out.totals, s.totals);
        QCOMPARE(out.undated, s.undated);
    }

    // An empty QDate stands for a missing bound.
    void clampSkeleton_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("start only") << QDate(2024, 3, 6) << QDate() << QStringList{"2024/3/6"};
        // Both bounds are the same midnight here, yet the day is kept, so the end bound includes
        // its whole day.
        QTest::newRow("same day") << QDate(2024, 3, 5) << QDate(2024, 3, 5) << QStringList{"2024/3/5"};
        QTest::newRow("end only") << QDate() << QDate(2023, 12, 31) << QStringList{"2023/12/31"};
        QTest::newRow("everything") << QDate(2023, 1, 1) << QDate(2024, 12, 31)
                                    << QStringList{"2024/3/5", "2024/3/6", "2023/12/31"};
        QTest::newRow("nothing") << QDate(2025, 1, 1) << QDate(2025, 2, 1) << QStringList{};
    }
    void clampSkeleton() {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QStringList, days);
        // QFETCH needs a plain QDate column, so the optional is made here; a valid date becomes
        // local midnight.
        const auto opt = [](const QDate& d) {
            return d.isValid() ? std::optional<QDateTime>(d.startOfDay()) : std::nullopt;
        };
        const GalleryTimelineSkeletonEntity out =
            GalleryTimelineOps::clampSkeletonToDateRange(skeleton(), opt(start), opt(end));
        QStringList got;
        qint64 sum = 0;
        for (const auto& y : out.years) {
            qint64 yearSum = 0;
            for (const auto& m : y.months) {
                qint64 monthSum = 0;
                for (const auto& d : m.days) {
                    got << QStringLiteral("%1/%2/%3").arg(y.year).arg(m.month).arg(d.day);
                    monthSum += d.totalFiles;
                }
                // Totals must be summed again from the days that remain: with "start only" March
                // keeps day 6 alone, so its month and year both read 6, not 10.
                QCOMPARE(m.totalFiles, monthSum);
                yearSum += m.totalFiles;
            }
            QCOMPARE(y.totalFiles, yearSum);
            sum += yearSum;
        }
        QCOMPARE(got, days);
        // Files without a date cannot lie in a range, so a bound removes the undated group, while
        // the overall statistics are left as they were.
        QVERIFY(!out.undated);
        QCOMPARE(out.totals, skeleton().totals);
        // With no bound at all nothing is cut, and the undated group stays too.
        QCOMPARE(GalleryTimelineOps::clampSkeletonToDateRange(skeleton(), std::nullopt, std::nullopt),
                 skeleton());
    }

    void flagsEditsAndFind() {
        // Id 1 stands in two days, to show that flags reach both places and that a lookup returns
        // the first.
        const GalleryTree tree{
            year(2024, 3, {GalleryMonthEntity{3, 3, {day(5, 2, {1, 2}), day(4, 1, {1})}}})};
        const GalleryTree flagged = GalleryTimelineOps::applyFlags(tree, {{1, MediaFlagEntity{true, true}}});
        QVERIFY(flagged[0].months[0].days[0].files[0]->isFavorite);
        QVERIFY(flagged[0].months[0].days[1].files[0]->isHidden); // every occurrence
        QVERIFY(!flagged[0].months[0].days[0].files[1]->isFavorite);
        QCOMPARE(flagged[0].months[0].days[0].files[1],
                 tree[0].months[0].days[0].files[1]); // untouched, shared
        // A flagged file is a changed copy, so holders of the old tree do not see the flag.
        QVERIFY(!tree[0].months[0].days[0].files[0]->isFavorite);

        auto edit = std::make_shared<MediaFileEntity>(*file(2));
        edit->thumbUrl = "/t/2?v=3";
        edit->fileUrl = "/f/2?v=3";
        // Set so the test can show that applyEdits does not carry it over.
        edit->isFavorite = true;
        const GalleryTree edited = GalleryTimelineOps::applyEdits(tree, {{2, edit}});
        const MediaFilePtr two = edited[0].months[0].days[0].files[1];
        QCOMPARE(two->thumbUrl, QStringLiteral("/t/2?v=3"));
        QCOMPARE(two->fileUrl, QStringLiteral("/f/2?v=3"));
        QVERIFY(!two->photoUrl);
        QVERIFY(!two->isFavorite); // only the URLs are taken

        // Files are swapped one for one, with the groups and their totals untouched.
        const GalleryTree mapped =
            GalleryTimelineOps::mapFiles(tree, [](const MediaFilePtr& f) { return file(f->id * 10); });
        QCOMPARE(shape(mapped), (QStringList{"2024(3)/3(3)/5(2):10,20", "2024(3)/3(3)/4(1):10"}));

        // Days are searched in tree order, so the copy in day 5 is found before the one in day 4,
        // and the very same pointer is returned. An unknown id gives null.
        QCOMPARE(GalleryTimelineOps::findFileById(tree, 1), tree[0].months[0].days[0].files[0]);
        QVERIFY(!GalleryTimelineOps::findFileById(tree, 3));
    }

    void cacheBust_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no query") << "https://h.example/p/9"
                                  << "https://h.example/p/9?v=4";
        // The old v is overwritten where it stands, so the other parameters keep their order and
        // the fragment stays last.
        QTest::newRow("replaces v in place") << "https://h.example/p/9?v=1&w=10#frag"
                                             << "https://h.example/p/9?v=4&w=10#frag";
        QTest::newRow("adds v last") << "/p/9?w=10&h=20"
                                     << "/p/9?w=10&h=20&v=4";
    }
    void cacheBust() {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(GalleryTimelineOps::withCacheBust(url, 4), expected);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestGalleryTreeOps)
#include "tst_gallery_tree_ops.moc"
