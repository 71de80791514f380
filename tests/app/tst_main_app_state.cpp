#include "async_test.h"
#include "fake_navigation_service.h"
#include "fakes.h"

#include "core/services/local_storage_service.h"
#include "presentation/app/main_app_bloc.h"
#include "presentation/startup/startup_bloc.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};

struct MainAppFixture {
    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<AppearanceConfigServiceImpl> appearance = std::make_shared<AppearanceConfigServiceImpl>(prefs);
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<SessionExpiryNotifierImpl> expiry = std::make_shared<SessionExpiryNotifierImpl>(clock);
    std::shared_ptr<FakeNavigationService> navigation = std::make_shared<FakeNavigationService>();
    std::shared_ptr<RecordingSnackbar> snackbar = std::make_shared<RecordingSnackbar>();
    QString expiredText = QStringLiteral("Your session has expired");

    std::unique_ptr<MainAppBloc> make() {
        MainAppBloc::Dependencies deps{appearance, expiry, navigation, snackbar, [this] { return expiredText; }};
        return std::make_unique<MainAppBloc>(deps);
    }
};
} // namespace

class TestMainAppState : public QObject {
    Q_OBJECT
private slots:
    void initialRouteFollowsOnboarding_data() {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<QString>("route");
        QTest::newRow("first run") << false << "/appearance-onboarding";
        QTest::newRow("onboarded") << true << "/";
    }
    void initialRouteFollowsOnboarding() {
        QFETCH(bool, onboarded);
        QFETCH(QString, route);
        MainAppFixture f;
        if (onboarded)
            QVERIFY(f.appearance->setOnboardingComplete().ok());
        auto bloc = f.make();
        QVERIFY(!bloc->loaded());
        bloc->start();
        QVERIFY(bloc->loaded());
        QCOMPARE(bloc->initialRoute(), route);
        QCOMPARE(bloc->themeId(), QStringLiteral("system"));
        QCOMPARE(bloc->languageCode(), QStringLiteral("en"));
    }

    void appearanceChangesRebuildOnlyOnceLoaded() {
        MainAppFixture f;
        auto bloc = f.make();
        QSignalSpy spy(bloc.get(), &MainAppBloc::stateChanged);
        QVERIFY(f.appearance->setThemeId(QStringLiteral("dark")).ok()); // ignored: not started
        QCOMPARE(spy.count(), 0);
        bloc->start();
        QVERIFY(f.appearance->setLanguageCode(QStringLiteral("de")).ok());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(bloc->languageCode(), QStringLiteral("de"));
        QCOMPARE(bloc->themeId(), QStringLiteral("dark"));
        QCOMPARE(bloc->initialRoute(), QStringLiteral("/appearance-onboarding")); // kept
    }

    void burstOfExpiriesGivesOneReturnAndOneNotice() {
        MainAppFixture f;
        auto bloc = f.make();
        bloc->start();
        for (int i = 0; i < 3; ++i)
            f.expiry->notifyExpired();
        QCOMPARE(f.navigation->moves, QStringList{QStringLiteral("/signin-view")});
        QCOMPARE(f.snackbar->shown, QStringList{f.expiredText});
    }

    void noCatalogueNoNotice() {
        MainAppFixture f;
        f.expiredText.clear();
        auto bloc = f.make();
        f.expiry->notifyExpired();
        QCOMPARE(f.navigation->moves.size(), 1);
        QVERIFY(f.snackbar->shown.isEmpty());
    }

    void closedBlocIgnoresEverything() {
        MainAppFixture f;
        auto bloc = f.make();
        bloc->start();
        bloc->close();
        QSignalSpy spy(bloc.get(), &MainAppBloc::stateChanged);
        QVERIFY(f.appearance->setThemeId(QStringLiteral("light")).ok());
        f.expiry->notifyExpired();
        QCOMPARE(spy.count(), 0);
        QVERIFY(f.navigation->moves.isEmpty());
    }

    void startupRoutesByToken_data() {
        QTest::addColumn<QString>("token"); // "<none>": nothing stored
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("state");
        QTest::newRow("no token") << "<none>" << "/signin-view" << int(StartupBloc::State::UnAuthenticated);
        QTest::newRow("empty token") << "" << "/signin-view" << int(StartupBloc::State::UnAuthenticated);
        QTest::newRow("token") << "abc" << "/home-view" << int(StartupBloc::State::Authenticated);
    }
    void startupRoutesByToken() {
        QFETCH(QString, token);
        QFETCH(QString, route);
        QFETCH(int, state);
        auto store = std::make_shared<FakeSecureStore>();
        if (token != QLatin1String("<none>"))
            store->entries.insert(FakeSecureStore::entryKey(QStringLiteral("kestrine"), QStringLiteral("authToken")), token);
        auto navigation = std::make_shared<FakeNavigationService>();
        QStringList order;
        StartupBloc::Dependencies deps;
        deps.isLoggedIn = std::make_shared<IsLoggedInUsecase>(std::make_shared<LocalStorageService>(store));
        deps.navigation = navigation;
        deps.preloads = {[&] { order << QStringLiteral("language"); }, [&] { order << QStringLiteral("roles"); },
                         [&] { order << QStringLiteral("ai"); }};
        deps.selectPersonalSpace = [&] { order << QStringLiteral("personal"); };
        StartupBloc bloc(deps);
        QSignalSpy states(&bloc, &StartupBloc::stateChanged);
        bloc.checkAuthenticated();
        QTRY_COMPARE(int(bloc.state()), state);
        QCOMPARE(navigation->moves, QStringList{route});
        if (route == QLatin1String("/home-view"))
            QCOMPARE(order, (QStringList{"language", "roles", "ai", "personal"}));
        else
            QVERIFY(order.isEmpty());
        QCOMPARE(states.count(), 2); // loading, then the outcome
    }
};

QTEST_GUILESS_MAIN(TestMainAppState)
#include "tst_main_app_state.moc"
