// The slideshow's transitions: which effect each item gets, the curves, the poses at their ends, and
// when each mosaic tile clears on the stage's 2 s animation.
#include "presentation/memories_player/memories_transitions.h"

#include <QtTest>

using namespace MemoriesTransition;
using E = MemoriesPlayerEffect;

// Test data is stored by meta type, so the two enums are declared as such to pass through
// addColumn, the row operator and QFETCH.
Q_DECLARE_METATYPE(MemoriesPlayerEffect)
Q_DECLARE_METATYPE(MosaicSweep)

class TestMemoriesTransitions : public QObject {
    Q_OBJECT
private slots:
    // The cycle has 14 effects. The list holds 15 entries with zoomIn repeated at the end, so item
    // 15 checks that the cycle starts over: 15 - 14 = 1.
    void effectOfAnItem_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<MemoriesPlayerEffect>("effect");
        const QList<E> cycle = {E::zoomIn, E::zoomInStrong, E::spinCw, E::spinCcw, E::slideUp,
                                E::slideDown, E::slideLeft, E::slideRight, E::zoomSlideUp, E::mosaicDiagonal,
                                E::mosaicColumns, E::mosaicRows, E::mosaicCenter, E::fade, E::zoomIn};
        for (int i = 1; i <= 15; ++i)
            QTest::addRow("item %d", i) << i << cycle.at(i - 1);
        // 28 is two full cycles, so it gets the same effect as items 14 and 0.
        QTest::newRow("item 28") << 28 << E::fade;
        // The remainder of a negative number is negative or zero in C++, so -3 % 14 is -3 and no
        // valid place in the cycle; negative items must count as 0 instead.
        QTest::newRow("item -3 counts as 0") << -3 << E::fade;
    }
    void effectOfAnItem() {
        QFETCH(int, index);
        QFETCH(MemoriesPlayerEffect, effect);
        QCOMPARE(effectFor(index), effect);
    }

    // Ease-out entering is ahead of the straight line, ease-in leaving behind it; both meet the ends.
    void curves_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<double>("value");
        QTest::newRow("start") << 0.0 << true << 0.0;
        QTest::newRow("end") << 1.0 << true << 1.0;
        // Both halves fit a cubic curve: entering gives 1 - 0.5³ = 0.875, and leaving gives 0.5³ =
        // 0.125.
        QTest::newRow("out at a half") << 0.5 << true << 0.875;
        QTest::newRow("in at a half") << 0.5 << false << 0.125;
        QTest::newRow("in at the end") << 1.0 << false << 1.0;
        // A time of 1.5 is treated as 1, so a late frame cannot push an item beyond its resting
        // pose.
        QTest::newRow("past the end is clamped") << 1.5 << true << 1.0;
    }
    void curves() {
        QFETCH(double, t);
        QFETCH(bool, forward);
        QFETCH(double, value);
        QVERIFY(qAbs(curved(t, forward) - value) < 1e-6);
    }

    void posesAtTheStart_data() {
        QTest::addColumn<MemoriesPlayerEffect>("effect");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("turns");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        // The values follow the column order: opacity, scale, turns, dx, dy. Effects that come in
        // pairs, such as slideUp and slideDown, differ just in a sign.
        QTest::newRow("fade") << E::fade << 0.0 << 1.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("zoomIn") << E::zoomIn << 0.0 << 1.25 << 0.0 << 0.0 << 0.0;
        QTest::newRow("zoomInStrong") << E::zoomInStrong << 0.0 << 1.6 << 0.0 << 0.0 << 0.0;
        QTest::newRow("spinCw") << E::spinCw << 0.0 << 1.4 << -0.05 << 0.0 << 0.0;
        QTest::newRow("spinCcw") << E::spinCcw << 0.0 << 1.4 << 0.05 << 0.0 << 0.0;
        QTest::newRow("slideUp") << E::slideUp << 0.0 << 1.0 << 0.0 << 0.0 << 0.12;
        QTest::newRow("slideDown") << E::slideDown << 0.0 << 1.0 << 0.0 << 0.0 << -0.12;
        QTest::newRow("slideLeft") << E::slideLeft << 0.0 << 1.0 << 0.0 << 0.12 << 0.0;
        QTest::newRow("slideRight") << E::slideRight << 0.0 << 1.0 << 0.0 << -0.12 << 0.0;
        QTest::newRow("zoomSlideUp") << E::zoomSlideUp << 0.0 << 1.3 << 0.0 << 0.0 << 0.1;
        // A mosaic starts fully opaque because its tiles do the revealing, through tileOpacity,
        // and the item itself stays still.
        QTest::newRow("a mosaic does not fade") << E::mosaicRows << 1.0 << 1.0 << 0.0 << 0.0 << 0.0;
    }
    void posesAtTheStart() {
        QFETCH(MemoriesPlayerEffect, effect);
        QFETCH(double, opacity);
        QFETCH(double, scale);
        QFETCH(double, turns);
        QFETCH(double, dx);
        QFETCH(double, dy);
        const Pose start = poseAt(effect, 0);
        // qFuzzyCompare is relative and useless against 0, so values that may be 0 are shifted by
        // 1 on both sides. Scale is at least 1 in the table and is compared directly.
        QVERIFY(qFuzzyCompare(1 + start.opacity, 1 + opacity));
        QVERIFY(qFuzzyCompare(start.scale, scale));
        QVERIFY(qFuzzyCompare(1 + start.turns, 1 + turns));
        QVERIFY(qFuzzyCompare(1 + start.dx, 1 + dx));
        QVERIFY(qFuzzyCompare(1 + start.dy, 1 + dy));
        // Every effect rests at the item's own place and size.
        const Pose rest = poseAt(effect, 1);
        QCOMPARE(rest.opacity, 1.0);
        QCOMPARE(rest.scale, 1.0);
        // Against 0.0 this passes for an exact zero and fails for a small remainder such as 1e-17,
        // so the effects must end cleanly and not merely close to rest.
        QCOMPARE(rest.turns, 0.0);
        QCOMPARE(rest.dx, 0.0);
        QCOMPARE(rest.dy, 0.0);
    }

    // In seconds of the stage's 2 s animation.
    void tileSlices_data() {
        QTest::addColumn<MosaicSweep>("sweep");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("columns: left column") << MosaicSweep::columns << 0 << 5 << 0.0 << 0.8;
        // A tile starts at 0.6 times its order and clears over 0.4 of the animation. For column 4
        // of 5 the order is 4/5, so the start is 2 × 0.6 × 0.8 = 0.96 s and the end is 0.8 s
        // later, at 1.76.
        QTest::newRow("columns: right column") << MosaicSweep::columns << 4 << 0 << 0.96 << 1.76;
        QTest::newRow("rows: bottom row") << MosaicSweep::rows << 2 << 7 << 1.05 << 1.85;
        // The order is column plus row over columns plus rows: (4 + 7) / (5 + 8) = 11/13. The tile
        // clears from about 1.015 s to 1.815 s.
        QTest::newRow("diagonal: bottom right") << MosaicSweep::diagonal << 4 << 7 << 2 * 0.6 * 11 / 13.0
                                                << 2 * (0.6 * 11 / 13.0 + 0.4);
        QTest::newRow("center: column 2 row 3") << MosaicSweep::center << 2 << 3 << 1.2 / 14 << 1.2 / 14 + 0.8;
        QTest::newRow("center: column 2 row 4") << MosaicSweep::center << 2 << 4 << 1.2 / 14 << 1.2 / 14 + 0.8;
        // The corner has order 1, so it starts at 1.2 s and is gone exactly when the 2 s animation
        // ends.
        QTest::newRow("center: a corner last") << MosaicSweep::center << 4 << 7 << 1.2 << 2.0;
    }
    void tileSlices() {
        QFETCH(MosaicSweep, sweep);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(double, from);
        QFETCH(double, to);
        const auto [start, end] = tileSlice(sweep, column, row);
        // tileSlice answers in fractions of the animation, so its result is doubled to compare it
        // with the seconds in the table.
        QVERIFY2(qAbs(start * 2 - from) < 1e-9, qPrintable(QString::number(start * 2)));
        QVERIFY2(qAbs(end * 2 - to) < 1e-9, qPrintable(QString::number(end * 2)));
        QCOMPARE(tileOpacity(sweep, column, row, start), 1.0);
        // Halfway through its slice a tile is half clear; with the checks on both sides this fixes
        // the start, the middle and the end of its fade.
        QVERIFY(qAbs(tileOpacity(sweep, column, row, (start + end) / 2) - 0.5) < 1e-9);
        QCOMPARE(tileOpacity(sweep, column, row, end), 0.0);
    }

    // The centre's two middle tiles clear first and the four corners last.
    void theCentreSweepsOutwards() {
        // Both starting values lie outside the possible orders, so the first tile replaces them.
        double first = 2, last = -1;
        for (int c = 0; c < kMosaicColumns; ++c)
            for (int r = 0; r < kMosaicRows; ++r) {
                first = std::min(first, tileOrder(MosaicSweep::center, c, r));
                last = std::max(last, tileOrder(MosaicSweep::center, c, r));
            }
        QCOMPARE(tileOrder(MosaicSweep::center, 2, 3), first);
        QCOMPARE(tileOrder(MosaicSweep::center, 2, 4), first);
        for (auto [c, r] : {std::pair{0, 0}, {4, 0}, {0, 7}, {4, 7}})
            QCOMPARE(tileOrder(MosaicSweep::center, c, r), last);
        // An order of 1 gives 0.6 + 0.4 = 1, the end of the animation; a larger one would leave a
        // tile still covering the item when it stops.
        QCOMPARE(last, 1.0);
    }
};

// The functions under test are pure arithmetic, so no application object or event loop is created.
QTEST_APPLESS_MAIN(TestMemoriesTransitions)
#include "tst_memories_transitions.moc"
