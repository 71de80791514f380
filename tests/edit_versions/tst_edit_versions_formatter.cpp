/*
 * Pins the exact text that the edit history's formatter gives for file sizes and dates. Each check
 * is a pair of slots: the one ending in _data fills a table, and QtTest runs its partner once per
 * row, handing the columns over through QFETCH by name. The column names and types must therefore
 * match on both sides.
 */
#include "l10n/app_localizations.h"
#include "presentation/edit_versions/edit_versions_formatter.h"

#include <QtTest>

class TestEditVersionsFormatter : public QObject {
    Q_OBJECT
private slots:
    void size_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("511") << qint64(511) << QStringLiteral("0 KB");
        // 512 / 1024 is exactly 0.5, so rounding halves to even would give 0 here; 1536 gives 1.5,
        // which is 2 under either rule.
        QTest::newRow("512: halves away from zero") << qint64(512) << QStringLiteral("1 KB");
        QTest::newRow("1536") << qint64(1536) << QStringLiteral("2 KB");
        // The unit is chosen from the bytes, before rounding: 1048575 / 1024 is 1023.999, which
        // rounds to 1024 and still stays in KB.
        QTest::newRow("a byte short of a MiB") << qint64(1048575) << QStringLiteral("1024 KB");
        QTest::newRow("a MiB") << qint64(1048576) << QStringLiteral("1.0 MB");
        QTest::newRow("2.5 MiB") << qint64(2621440) << QStringLiteral("2.5 MB");
    }
    void size() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(EditVersionsFormatter::size(*AppLocalizations::forLanguageCode(QStringLiteral("en")), bytes),
                 text);
    }

    // The year, the full month name and the day as each language's pattern puts them; no weekday,
    // no time.
    void date_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << "en" << QStringLiteral("March 7, 2024");
        QTest::newRow("de") << "de" << QStringLiteral("7. März 2024");
        QTest::newRow("fr") << "fr" << QStringLiteral("7 mars 2024");
        // The escape is a narrow no-break space; a plain space there would fail the comparison.
        QTest::newRow("ru") << "ru" << QStringLiteral("7 марта 2024\u202Fг.");
        QTest::newRow("pl") << "pl" << QStringLiteral("7 marca 2024");
    }
    void date() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        // Half an hour before midnight, so a shift to a zone further east would show as March 8.
        const QDateTime evening(QDate(2024, 3, 7), QTime(23, 30));
        QCOMPARE(EditVersionsFormatter::date(language, evening), text);
    }
};

QTEST_GUILESS_MAIN(TestEditVersionsFormatter)
#include "tst_edit_versions_formatter.moc"
