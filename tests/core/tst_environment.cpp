/*
 * Checks how the built environment name becomes the server's base address, and which overrides may
 * take the place of that address. Each case first sets the built value, and in some cases the
 * variable or the testing address too, then asks ApiSettings and compares the answer or expects a
 * StateError. These settings outlive a single case, so cleanup takes all three back before the
 * next one runs.
 */
#include "build_config.h"
#include "core/config/app_environment.h"

#include <QtTest>

class TestEnvironment : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this by name after each test function and each data row, also after a failed
    // one, so no case has to undo its own settings.
    void cleanup() {
        DeveloperOptions::overrideBuiltValueForTesting(std::nullopt);
        ApiSettings::overrideBaseUrlForTesting(std::nullopt);
        qunsetenv("QUILLANE_BASE_URL");
    }

    void resolves_data() {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("path");
        // Blanks around the name and its case do not matter: " Local " must give the same address
        // as "LOCAL".
        QTest::newRow("local with blanks and capital") << " Local " << "http" << 90 << "";
        QTest::newRow("LOCAL") << "LOCAL" << "http" << 90 << "";
        // QUrl::port() gives -1 when the address names no port, so this row expects plain https
        // without an explicit one.
        QTest::newRow("prod") << "prod" << "https" << -1 << "/api";
        QTest::newRow("dev with tab") << "\tDev" << "https" << -1 << "/api";
    }
    void resolves() {
        QFETCH(QString, built);
        QFETCH(QString, scheme);
        QFETCH(int, port);
        QFETCH(QString, path);
        DeveloperOptions::overrideBuiltValueForTesting(built);
        const QUrl base = ApiSettings::baseUri();
        QCOMPARE(base.scheme(), scheme);
        QCOMPARE(base.port(), port);
        QCOMPARE(base.path(), path);
        QCOMPARE(ApiSettings::baseUrl(), base.toString());
    }

    void unknownValueRaisesStateError_data() {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("message");
        QTest::newRow("staging") << "staging" << "Unknown KT_ENV \"staging\". Expected one of: prod, dev, local.";
        QTest::newRow("kept as built") << " Staging " << "Unknown KT_ENV \" Staging \". Expected one of: prod, dev, local.";
        // An empty name is an error like any other unknown one; it does not fall back to a default
        // environment.
        QTest::newRow("empty") << "" << "Unknown KT_ENV \"\". Expected one of: prod, dev, local.";
    }
    void unknownValueRaisesStateError() {
        QFETCH(QString, built);
        QFETCH(QString, message);
        DeveloperOptions::overrideBuiltValueForTesting(built);
        try {
            (void)ApiSettings::baseUri();
            // Without this line a call that returns normally would let the row pass.
            QFAIL("no error raised");
        } catch (const StateError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // The variable counts only in builds that allow it (not in a Release build); an unknown
    // environment fails either way.
    void variableOnlyWhereTheBuildAllowsIt() {
        qputenv("QUILLANE_BASE_URL", "http://127.0.0.1:5555");
        DeveloperOptions::overrideBuiltValueForTesting(QStringLiteral("staging"));
        // The variable is already set here, so this shows that it cannot stand in for an unknown
        // name.
        QVERIFY_THROWS_EXCEPTION(StateError, (void)ApiSettings::baseUri());
        DeveloperOptions::overrideBuiltValueForTesting(QStringLiteral("dev"));
#if QUILLANE_BASE_URL_OVERRIDE
        QCOMPARE(ApiSettings::baseUri(), QUrl(QStringLiteral("http://127.0.0.1:5555")));
#else
        QCOMPARE(ApiSettings::baseUri(), QUrl(QStringLiteral("https://") + QStringLiteral(QUILLANE_DEV_HOST)));
#endif
    }

    // The tests' own way to their stand-in, in every build: it wins over the variable, and going
    // back gives the built address again; it never hides an unknown environment.
    void testingOverrideInEveryBuild() {
        qputenv("QUILLANE_BASE_URL", "http://127.0.0.1:5555");
        DeveloperOptions::overrideBuiltValueForTesting(QStringLiteral("prod"));
        ApiSettings::overrideBaseUrlForTesting(QUrl(QStringLiteral("http://127.0.0.1:6666/api")));
        QCOMPARE(ApiSettings::baseUrl(), QStringLiteral("http://127.0.0.1:6666/api"));
        DeveloperOptions::overrideBuiltValueForTesting(QStringLiteral("staging"));
        QVERIFY_THROWS_EXCEPTION(StateError, (void)ApiSettings::baseUri());
        // The variable has to go before the testing address does: in a build that allows it, it
        // would otherwise decide the last comparison instead of the built address.
        qunsetenv("QUILLANE_BASE_URL");
        DeveloperOptions::overrideBuiltValueForTesting(QStringLiteral("prod"));
        ApiSettings::overrideBaseUrlForTesting(std::nullopt);
        QCOMPARE(ApiSettings::baseUri(), QUrl(QStringLiteral("https://") + QStringLiteral(QUILLANE_PROD_HOST)));
    }
};

QTEST_GUILESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
