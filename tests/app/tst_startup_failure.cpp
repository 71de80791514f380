// A start-up step that fails must not leave a process without a window: the message reaches the
// console and the process ends with a failure status.
#include <QProcess>
#include <QtTest>

class TestStartupFailure : public QObject {
    Q_OBJECT
private slots:
    void failureEndsTheProcessWithItsMessage_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown build environment")
            << "unknown-environment" << R"(Unknown KT_ENV "staging". Expected one of: prod, dev, local.)";
        QTest::newRow("failing window manager") << "failing-window-manager" << "window manager unavailable";
    }
    void failureEndsTheProcessWithItsMessage() {
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QProcess probe;
        probe.start(QStringLiteral(STARTUP_FAILURE_PROBE), {mode});
        QVERIFY(probe.waitForStarted());
        QVERIFY2(probe.waitForFinished(30000), "the process kept running after its start-up failed");
        const QString console = QString::fromUtf8(probe.readAllStandardError());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 1);
        QVERIFY2(console.contains(message), qPrintable(console));
    }
};

QTEST_GUILESS_MAIN(TestStartupFailure)
#include "tst_startup_failure.moc"
