// Where a released card goes.
#include "presentation/cleanup/cleanup_swipe_rule.h"

#include <QtTest>

// Checks the release rule as a table: each row gives a card offset, a release velocity and the
// expected outcome, and releaseRule runs once per row.
class TestCleanupSwipeRule : public QObject {
    Q_OBJECT
private slots:
    void releaseRule_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("outcome");
        const double w = 600;
        // 168 for a width of 600; releaseRule passes its own literal 600, so the two must change
        // together.
        const double d = 0.28 * w;
        const int trash = int(CleanupSwipeOutcome::trash), keep = int(CleanupSwipeOutcome::keep),
                  back = int(CleanupSwipeOutcome::springBack);
        QTest::newRow("exactly the distance left") << -d << 0.0 << trash;
        QTest::newRow("exactly the distance right") << d << 0.0 << keep;
        QTest::newRow("short, 801 px/s right") << d - 1 << 801.0 << keep;
        QTest::newRow("short, 801 px/s left") << -(d - 1) << -801.0 << trash;
        // At 167, just short of the distance, exactly 800 still springs back while 801 decides:
        // the speed limit is exclusive, the distance inclusive.
        QTest::newRow("short, 800 px/s") << d - 1 << 800.0 << back;
        QTest::newRow("short, -800 px/s") << -(d - 1) << -800.0 << back;
        // Offset 336 alone would keep; the opposite flick wins.
        QTest::newRow("far right flicked left") << 2 * d << -801.0 << trash;
        QTest::newRow("at rest") << 0.0 << 0.0 << back;
    }
    void releaseRule() {
        QFETCH(double, x);
        QFETCH(double, velocity);
        QFETCH(int, outcome);
        QCOMPARE(int(cleanupSwipeOutcome(x, velocity, 600)), outcome);
    }
};

QTEST_MAIN(TestCleanupSwipeRule)
#include "tst_cleanup_swipe_rule.moc"
