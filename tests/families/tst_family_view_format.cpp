// The figures of the family views: initials, the storage bar, the card grid and the family's age.
#include "core/design/form_validators.h"
#include "presentation/family_shared/family_view_format.h"

#include <QtTest>

using namespace FamilyViewFormat;

namespace {
constexpr qint64 kGiB = 1024LL * 1024 * 1024;
}

class TestFamilyViewFormat : public QObject {
    Q_OBJECT
private slots:
    void initialsOfNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // A name without a single word still gives a mark to draw, the question mark.
        QTest::newRow("empty") << "" << "?";
        QTest::newRow("blank") << " \t  " << "?";
        QTest::newRow("one word") << "harbour" << "H";
        // Only the first two words count, and the doubled space does not produce an empty word:
        // "the  ivanov family" gives T and I.
        QTest::newRow("three words") << "the  ivanov family" << "TI";
        QTest::newRow("accented lower case") << QString::fromUtf8("élise martin") << QString::fromUtf8("ÉM");
        // A family of four (man, woman, girl, boy joined by zero-width joiners) stays one initial.
        const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                                 "\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6");
        QTest::newRow("emoji sequence first") << family + " home" << family + "H";
        // "a" followed by a combining ring above and a combining acute.
        const QString marked = QStringLiteral("a\u030A\u0301");
        // The marks belong to the letter before them, so one initial is three code points long
        // here. Only the base letter changes to a capital.
        QTest::newRow("combining marks") << marked + "sa" << QStringLiteral("A\u030A\u0301");
    }
    void initialsOfNames() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(initials(name), expected);
    }

    void storageBar_data() {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<double>("fraction");
        // A quota of 0 gives a fraction of 0 instead of a division by zero, so the bar is empty
        // and shows no warning whatever is used.
        QTest::newRow("quota 0") << 5 * kGiB << qint64(0) << 0 << false << 0.0;
        QTest::newRow("95 of 100") << qint64(95) << qint64(100) << 95 << true << 0.95;
        // The warning goes by the unrounded fraction: 0.896 is shown as 90 percent but lies below
        // 0.9. The next row reaches 0.9 exactly and does warn.
        QTest::newRow("0.896 shows 90 and stays gold") << qint64(896) << qint64(1000) << 90 << false << 0.896;
        QTest::newRow("exactly 0.9 is danger") << qint64(9) << qint64(10) << 90 << true << 0.9;
        // 150 of 100 is cut to a full bar, so neither the fraction nor the percentage goes past
        // its end.
        QTest::newRow("used above quota") << qint64(150) << qint64(100) << 100 << true << 1.0;
        QTest::newRow("half rounds up") << qint64(5) << qint64(1000) << 1 << false << 0.005;
    }
    void storageBar() {
        QFETCH(qint64, used);
        QFETCH(qint64, quota);
        QFETCH(int, percent);
        QFETCH(bool, warning);
        QFETCH(double, fraction);
        // Percentage and warning are both derived from this one fraction, never from each other.
        const double f = storageFraction(used, quota);
        QCOMPARE(f, fraction);
        QCOMPARE(storagePercent(f), percent);
        QCOMPARE(storageWarning(f), warning);
    }

    void storageFigures_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // The decimal is kept for 1.5 but not for the larger figures: 10 GiB is "10" and 150.4 GiB
        // is "150".
        QTest::newRow("1.5 GiB") << kGiB + kGiB / 2 << "1.5";
        QTest::newRow("10 GiB") << 10 * kGiB << "10";
        QTest::newRow("150.4 GiB") << qint64(150.4 * kGiB) << "150";
    }
    void storageFigures() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ByteFormat::gb(bytes), text);
    }

    void gridColumns_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        // The rows sit on both sides of a change. At 768 two cards of 352 fit; 1487 still has
        // three of 469, and one pixel more gives four of 348.
        QTest::newRow("767") << 767.0 << 1;
        QTest::newRow("768") << 768.0 << 2;
        QTest::newRow("1487") << 1487.0 << 3;
        QTest::newRow("1488") << 1488.0 << 4;
        QTest::newRow("3000") << 3000.0 << 4;
        QTest::newRow("narrower than the margins") << 20.0 << 1;
    }
    void gridColumns() {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(FamilyViewFormat::gridColumns(width), columns);
        const double card = gridCardWidth(width);
        // The cards, the gaps of 16 between them and 48 of margin must fill the width exactly. For
        // 768 that is 2 * 352 + 16 + 48.
        QCOMPARE(columns * card + (columns - 1) * 16 + 48, width);
    }

    void familyAge_data() {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<qint64>("count");
        // Anything under a minute is "now" with a count of 0. Larger ages use the biggest unit
        // that fits and drop the rest, so 61 minutes is 1 hour.
        QTest::newRow("59 s") << qint64(59) << "now" << qint64(0);
        QTest::newRow("61 min") << qint64(61 * 60) << "hours" << qint64(1);
        QTest::newRow("59 min 59 s") << qint64(3599) << "minutes" << qint64(59);
        QTest::newRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << "hours" << qint64(23);
        QTest::newRow("exactly 24 h") << qint64(24 * 3600) << "days" << qint64(1);
        // A time ahead of the clock, such as one from a server running slightly fast, is shown as
        // "now" and not as a negative age.
        QTest::newRow("in the future") << qint64(-3600) << "now" << qint64(0);
    }
    void familyAge() {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, unit);
        QFETCH(qint64, count);
        // The present is a fixed moment passed in as an argument, so the results do not depend on
        // when the test runs.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000);
        const TimeAgo ago = timeAgo(now.addSecs(-secondsAgo), now);
        QCOMPARE(ago.unit, unit);
        QCOMPARE(ago.count, count);
    }
};

QTEST_GUILESS_MAIN(TestFamilyViewFormat)
#include "tst_family_view_format.moc"
