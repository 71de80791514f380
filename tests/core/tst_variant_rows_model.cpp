// The rows model behind the editor's lists and others: new rows keep the delegates of the rows that
// stay (inserted, removed and moved by key, never reset), rows that share a key reset, and the model
// stays consistent throughout (QAbstractItemModelTester).
#include "core/widgets/variant_rows_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The suffix alters the label but not the key, so a second list can hold the same rows with new
// content.
QList<QVariantMap> rowsOf(const QStringList& keys, const QString& suffix = {}) {
    QList<QVariantMap> rows;
    for (const QString& key : keys)
        rows.append({{QStringLiteral("key"), key}, {QStringLiteral("label"), key + suffix}});
    return rows;
}
QStringList keysIn(const VariantRowsModel& model) {
    QStringList keys;
    for (const QVariantMap& row : model.rows())
        keys << row.value(QStringLiteral("key")).toString();
    return keys;
}
} // namespace

class TestVariantRowsModel : public QObject {
    Q_OBJECT
private slots:
    void setRows_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("resets");
        QTest::newRow("a page appended") << QStringList{"1", "2"} << QStringList{"1", "2", "3", "4"} << false;
        QTest::newRow("the first removed") << QStringList{"1", "2", "3"} << QStringList{"2", "3"} << false;
        QTest::newRow("the last moved first") << QStringList{"1", "2", "3", "4"} << QStringList{"4", "1", "2", "3"} << false;
        QTest::newRow("the first moved last") << QStringList{"1", "2", "3", "4"} << QStringList{"2", "3", "4", "1"} << false;
        QTest::newRow("swap") << QStringList{"1", "2", "3"} << QStringList{"1", "3", "2"} << false;
        // All operations at once: 2 and 4 go, 5 and 6 arrive, and the surviving 1 and 3 change
        // their order.
        QTest::newRow("mixed") << QStringList{"1", "2", "3", "4"} << QStringList{"5", "3", "1", "6"} << false;
        QTest::newRow("all replaced") << QStringList{"1", "2"} << QStringList{"7", "8", "9"} << false;
        QTest::newRow("emptied") << QStringList{"1", "2"} << QStringList{} << false;
        // With key 1 twice, rows can't be matched by key, so one reset is expected.
        QTest::newRow("a shared key") << QStringList{"1", "2"} << QStringList{"1", "1"} << true;
    }
    void setRows() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, resets);
        // Only the label gets a role by name here; the test reads it back as Qt::UserRole + 2.
        VariantRowsModel model({QStringLiteral("label")});
        // Attached before the first fill, so the change signals of both fills are checked against
        // the model's contents; a violation fails the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(before));
        // Created after the first fill, so only signals of the second one are counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The suffix changes every label, so rows that keep their key must still take over their
        // new content.
        model.setRows(rowsOf(after, QStringLiteral("!")));
        QCOMPARE(keysIn(model), after);
        QCOMPARE(reset.size(), resets ? 1 : 0);
        // Reads through data() as a delegate would: key 3 must now show 3!.
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(model.data(model.index(i), Qt::UserRole + 2).toString(), after.at(i) + QStringLiteral("!"));
        // The same rows again change nothing.
        changed.clear();
        // Equal content must not emit dataChanged, or delegates would update for nothing.
        model.setRows(rowsOf(after, QStringLiteral("!")));
        QCOMPARE(changed.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestVariantRowsModel)
#include "tst_variant_rows_model.moc"
