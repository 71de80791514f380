// The request log's default per build and the environment switch. Qt reads QT_LOGGING_RULES when
// the application object is made, so each case runs in a child process of this program.
#include "core/network/interceptor_logger.h"
#include "core/services/app_logger.h"
#include "core/services/logging_rules.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {
// The child: applies the defaults of the build it is told, then says which levels are on.
int child(bool requestLog) {
    LoggingRules::applyDefaults(); // this build's own defaults first, as the program does...
    QLoggingCategory::setFilterRules(LoggingRules::defaults(requestLog)); // ...then those of the case
    std::printf("http.debug=%d http.critical=%d app.info=%d\n", lcHttp().isDebugEnabled(),
                lcHttp().isCriticalEnabled(), lcApp().isInfoEnabled());
    return 0;
}
} // namespace

class TestLoggingRules : public QObject {
    Q_OBJECT
private slots:
    void requestLog_data() {
        QTest::addColumn<bool>("developmentBuild");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("expectOn");
        QTest::newRow("release build: off") << false << "" << false;
        QTest::newRow("release build, switched on") << false << "quillane.http.debug=true" << true;
        QTest::newRow("development build: on") << true << "" << true;
        QTest::newRow("development build, switched off") << true << "quillane.http.debug=false" << false;
    }
    void requestLog() {
        QFETCH(bool, developmentBuild);
        QFETCH(QString, environment);
        QFETCH(bool, expectOn);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (!environment.isEmpty())
            env.insert(QStringLiteral("QT_LOGGING_RULES"), environment);
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--child"), developmentBuild ? QStringLiteral("1") : QStringLiteral("0")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QByteArray out = process.readAllStandardOutput().trimmed();
        // Errors of the request log and the application logger's lines stay on in every case.
        QCOMPARE(out, QByteArray("http.debug=") + (expectOn ? "1" : "0") + " http.critical=1 app.info=1");
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--child") {
        QCoreApplication app(argc, argv);
        return child(QByteArray(argv[2]) == "1");
    }
    QCoreApplication app(argc, argv);
    TestLoggingRules test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logging_rules.moc"
