// The floors of the application library: core and domain know no data and no screens (core's shared
// view parts may run use cases), data knows no screens, and screens reach implementations only
// through the locator modules.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
const QString kApp = QStringLiteral(APP_SOURCE_DIR);

// "<file>: <include>" for each include of the floor's files whose path matches the pattern.
QStringList includesMatching(const QString& floor, const QRegularExpression& forbidden,
                             const QStringList& exemptFolders = {}) {
    QStringList found;
    // MultilineOption lets ^ match at the start of each line, not just of the file. Only quoted
    // includes are captured, so <QFile> is passed over. The text is not preprocessed: an include
    // inside an #if branch counts whichever way the build goes.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QDirIterator it(kApp + QLatin1Char('/') + floor, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(kApp).relativeFilePath(path);
        bool exempt = false;
        // The added slash keeps the match to whole folder names: "presentation/service_locator"
        // exempts the files below it, but not those of a folder such as
        // "presentation/service_locator_more".
        for (const QString& folder : exemptFolders)
            exempt = exempt || relative.startsWith(folder + QLatin1Char('/'));
        if (exempt)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString included = match.next().captured(1);
            if (forbidden.match(included).hasMatch())
                found << relative + QStringLiteral(": ") + included;
        }
    }
    return found;
}
} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a floor with a pattern for the include paths it may not use. The patterns are
    // anchored at the start, so "data/cache/a.h" matches "^(data|presentation)/" while
    // "core/data/a.h" does not.
    void floors_data() {
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("forbidden");
        QTest::addColumn<QStringList>("exempt");
        QTest::newRow("core knows no data and no screens") << "core" << "^(data|presentation)/" << QStringList{};
        QTest::newRow("domain knows no data and no screens") << "domain" << "^(data|presentation)/" << QStringList{};
        // Screens may include headers from data as long as the name does not end in _impl.h.
        QTest::newRow("data knows no screens") << "data" << "^presentation/" << QStringList{};
        QTest::newRow("screens reach no implementation")
            << "presentation" << "^data/.*_impl\\.h$" << QStringList{QStringLiteral("presentation/service_locator")};
    }
    void floors() {
        QFETCH(QString, floor);
        QFETCH(QString, forbidden);
        QFETCH(QStringList, exempt);
        // A missing folder would yield no files and so an empty list, and the row would pass
        // without having looked at anything.
        QVERIFY(QDir(kApp + QLatin1Char('/') + floor).exists());
        const QStringList found = includesMatching(floor, QRegularExpression(forbidden), exempt);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
