/*
 * Checks the application's start and session handling with fakes in place of storage, navigation
 * and notices. One group feeds MainAppBloc through MainAppFixture and looks at routes, appearance
 * changes and expired sessions. The other runs StartupBloc, where a stored token decides between
 * the home view and the sign-in view; it gets its dependencies either directly or from the service
 * locator. The locator is shared by the whole process, so tests that fill it reset it before and
 * after.
 */
#include "async_test.h"
#include "fake_navigation_service.h"
#include "fakes.h"

#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "core/services/local_storage_service.h"
#include "data/auth/auth_repository_impl.h"
#include "data/profile/ai_access_cache.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/app/main_app_bloc.h"
#include "presentation/startup/startup_bloc.h"
#include "presentation/startup/startup_version_source.h"
#include "presentation/workspace/workspace_cubit.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Keeps the messages in the order shown, so a test can check both their text and that none was
// repeated.
class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};

// Answers with a fixed version and counts the calls, which shows when the source under test really
// asks.
class FixedAppInfo : public IAppInfoService {
public:
    explicit FixedAppInfo(QString version)
        : m_version(std::move(version)) {}
    int asked = 0;
    QString getVersion() override {
        ++asked;
        return m_version;
    }

private:
    QString m_version;
};

class CountingProfileSource : public IProfileSnapshotSource {
public:
    int fetches = 0;
    QCoro::Task<Result<ProfileSnapshot>> fetchProfileSnapshot() override {
        ++fetches;
        // The false is what the AI access cache must report for the personal space once it has
        // loaded.
        co_return Result<ProfileSnapshot>(ProfileSnapshot{0, false});
    }
};

class NoticePresenter : public QObject {
    Q_OBJECT
public:
    QStringList shown;
    // Called by name through Qt's meta-object system, hence Q_INVOKABLE and a QVariant parameter.
    Q_INVOKABLE void show(const QVariant& text) { shown << text.toString(); }
};

// Members are initialised in the order declared, so prefs must stay above appearance and clock
// above expiry. The services are shared with the bloc, and a test changes them through the fixture
// to see how the bloc reacts.
struct MainAppFixture {
    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<AppearanceConfigServiceImpl> appearance =
        std::make_shared<AppearanceConfigServiceImpl>(prefs);
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<SessionExpiryNotifierImpl> expiry = std::make_shared<SessionExpiryNotifierImpl>(clock);
    std::shared_ptr<FakeNavigationService> navigation = std::make_shared<FakeNavigationService>();
    std::shared_ptr<RecordingSnackbar> snackbar = std::make_shared<RecordingSnackbar>();
    QString expiredText = QStringLiteral("Your session has expired");

    std::unique_ptr<MainAppBloc> make() {
        // The text is read when a notice is due, not when the bloc is made. The lambda holds this,
        // so the fixture must outlive the bloc; tests declare it first for that reason.
        MainAppBloc::Dependencies deps{appearance, expiry, navigation, snackbar,
                                       [this] { return expiredText; }};
        return std::make_unique<MainAppBloc>(deps);
    }
};
} // namespace

namespace {
// The signed-in check as the locator makes it: the use case over the repository's token store.
void registerSignedInCheck(std::shared_ptr<ILocalStorageService> storage) {
    sl().registerSingleton<ILocalStorageService>(storage);
    // Only storage is set, which is all the signed-in check needs; the other dependencies keep
    // their defaults.
    AuthRepositoryImpl::Dependencies auth;
    auth.storage = storage;
    sl().registerSingleton<IsLoggedInUsecase>(
        std::make_shared<IsLoggedInUsecase>(std::make_shared<AuthRepositoryImpl>(auth)));
}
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
        // Stored before start(), which is when the bloc reads it and fixes the initial route.
        if (onboarded)
            QVERIFY(f.appearance->setOnboardingComplete().ok());
        auto bloc = f.make();
        QVERIFY(!bloc->loaded());
        bloc->start();
        // start() loads within the call, so no waiting is needed.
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
        // One signal from start() and one from the language change. The earlier theme change gave
        // none, yet its value was stored, so start() picks up "dark".
        QCOMPARE(spy.count(), 2);
        QCOMPARE(bloc->languageCode(), QStringLiteral("de"));
        QCOMPARE(bloc->themeId(), QStringLiteral("dark"));
        QCOMPARE(bloc->initialRoute(), QStringLiteral("/appearance-onboarding")); // kept
    }

    void burstOfExpiriesGivesOneReturnAndOneNotice() {
        MainAppFixture f;
        auto bloc = f.make();
        bloc->start();
        // The fake clock is not advanced between the calls, so all three expiries fall on the same
        // instant.
        for (int i = 0; i < 3; ++i)
            f.expiry->notifyExpired();
        QCOMPARE(f.navigation->moves, QStringList{QStringLiteral("/signin-view")});
        QCOMPARE(f.snackbar->shown, QStringList{f.expiredText});
    }

    void noCatalogueNoNotice() {
        MainAppFixture f;
        f.expiredText.clear();
        auto bloc = f.make();
        // The bloc was never started: an expired session is acted on from construction. An empty
        // text suppresses the notice only, and the user is still sent to sign in.
        f.expiry->notifyExpired();
        QCOMPARE(f.navigation->moves.size(), 1);
        QVERIFY(f.snackbar->shown.isEmpty());
    }

    void closedBlocIgnoresEverything() {
        MainAppFixture f;
        auto bloc = f.make();
        bloc->start();
        // The object stays alive after close(), so this shows that it stops reacting and not
        // merely that it is gone. Saving the theme still succeeds, since the service does not
        // depend on the bloc.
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
        // The marker text means that no entry is written at all, a different case from an entry
        // that holds an empty string.
        QTest::newRow("no token") << "<none>"
                                  << "/signin-view" << int(StartupBloc::State::UnAuthenticated);
        QTest::newRow("empty token") << ""
                                     << "/signin-view" << int(StartupBloc::State::UnAuthenticated);
        QTest::newRow("token") << "abc"
                               << "/home-view" << int(StartupBloc::State::Authenticated);
    }
    void startupRoutesByToken() {
        QFETCH(QString, token);
        QFETCH(QString, route);
        QFETCH(int, state);
        auto store = std::make_shared<FakeSecureStore>();
        if (token != QLatin1String("<none>"))
            store->entries.insert(
                FakeSecureStore::entryKey(QStringLiteral("kestrine"), QStringLiteral("authToken")), token);
        auto navigation = std::make_shared<FakeNavigationService>();
        QStringList order;
        StartupBloc::Dependencies deps;
        AuthRepositoryImpl::Dependencies auth;
        auth.storage = std::make_shared<LocalStorageService>(store);
        deps.isLoggedIn = std::make_shared<IsLoggedInUsecase>(std::make_shared<AuthRepositoryImpl>(auth));
        deps.navigation = navigation;
        // Each step only writes down its name, which makes the order visible: the preloads run as
        // listed, and the personal space is selected after them.
        deps.preloads = {[&] { order << QStringLiteral("language"); },
                         [&] { order << QStringLiteral("roles"); }, [&] { order << QStringLiteral("ai"); }};
        deps.selectPersonalSpace = [&] { order << QStringLiteral("personal"); };
        StartupBloc bloc(deps);
        // Attached before the check starts, so the change to loading is counted as well.
        QSignalSpy states(&bloc, &StartupBloc::stateChanged);
        bloc.checkAuthenticated();
        QTRY_COMPARE(int(bloc.state()), state);
        QCOMPARE(navigation->moves, QStringList{route});
        // The steps run only for a signed-in user; on the way to the sign-in view none of them may
        // be called.
        if (route == QLatin1String("/home-view"))
            QCOMPARE(order, (QStringList{"language", "roles", "ai", "personal"}));
        else
            QVERIFY(order.isEmpty());
        QCOMPARE(states.count(), 2); // loading, then the outcome
    }

    void noticePresenterIsHandedToTheNoticeService();
    void versionLineWaitsForTheAnswer_data();
    void versionLineWaitsForTheAnswer();
    void startPageFromTheLocatorPreloadsAndSelectsThePersonalSpace();
    void startPageSurvivesRegistrationsThatFail();
};

void TestMainAppState::noticePresenterIsHandedToTheNoticeService() {
    MainAppFixture f;
    auto notices = std::make_shared<SnackbarServiceImpl>();
    // The notice service is passed twice: as the service that shows messages and inside the last
    // function, which hands it the presenter.
    MainAppBloc::Dependencies deps{f.appearance,
                                   f.expiry,
                                   f.navigation,
                                   notices,
                                   [] { return QString(); },
                                   [notices](QObject* presenter) { notices->attachPresenter(presenter); }};
    MainAppBloc bloc(deps);
    // A message without a presenter is lost and not queued, so it must not turn up once one is
    // attached.
    notices->showSnackbar(QStringLiteral("dropped")); // no presenter yet
    NoticePresenter presenter;
    bloc.attachNoticePresenter(&presenter);
    notices->showSnackbar(QStringLiteral("shown"));
    QCOMPARE(presenter.shown, QStringList{QStringLiteral("shown")});
}

void TestMainAppState::versionLineWaitsForTheAnswer_data() {
    QTest::addColumn<QString>("version");
    QTest::newRow("known") << "2.0.1";
    QTest::newRow("empty") << "";
}
void TestMainAppState::versionLineWaitsForTheAnswer() {
    QFETCH(QString, version);
    auto info = std::make_shared<FixedAppInfo>(version);
    StartupVersionSource source(info);
    QSignalSpy changes(&source, &StartupVersionSource::versionChanged);
    // The constructor does not deliver a version at once; the answer comes in a later turn of the
    // event loop, which QTRY_COMPARE runs.
    QVERIFY(source.version().isEmpty()); // nothing before the service answers
    QTRY_COMPARE(info->asked, 1);
    QCOMPARE(source.version(), version);
    // The signal marks a real change: an empty answer equals the initial value and sends none.
    QCOMPARE(changes.count(), version.isEmpty() ? 0 : 1);
    // A source without a service must also get through a turn of the event loop, where the
    // question would be asked, and stay empty.
    StartupVersionSource none(std::shared_ptr<IAppInfoService>{});
    QCoreApplication::processEvents();
    QVERIFY(none.version().isEmpty());
}

void TestMainAppState::startPageFromTheLocatorPreloadsAndSelectsThePersonalSpace() {
    // Drops whatever an earlier test registered.
    sl().reset();
    auto store = std::make_shared<FakeSecureStore>();
    store->entries.insert(FakeSecureStore::entryKey(QStringLiteral("kestrine"), QStringLiteral("authToken")),
                          QStringLiteral("tok"));
    auto navigation = std::make_shared<FakeNavigationService>();
    auto profile = std::make_shared<CountingProfileSource>();
    auto ai = std::make_shared<AiAccessCache>(profile);
    // The workspace gets the same AI access cache that is registered below, so both start-up paths
    // load into one object.
    auto workspace = std::make_shared<WorkspaceCubit>(nullptr, ai);
    registerSignedInCheck(std::make_shared<LocalStorageService>(store));
    sl().registerSingleton<INavigationService>(navigation);
    sl().registerSingleton<AiAccessCache>(ai);
    sl().registerSingleton<WorkspaceCubit>(workspace);
    // Starts from a family space, so that the personal space seen later must come from the
    // start-up.
    workspace->selectFamilyByCode(7, QStringLiteral("Garden"), false, QStringLiteral("editor"));
    QVERIFY(workspace->scope().hasFamily());

    // The registrations have to be complete by now, because this constructor takes its
    // dependencies from the locator. No roles cache is registered, and the start still succeeds.
    StartupBloc bloc; // from the locator, as the page makes it
    bloc.checkAuthenticated();
    QTRY_COMPARE(bloc.state(), StartupBloc::State::Authenticated);
    QCOMPARE(navigation->moves, QStringList{QStringLiteral("/home-view")});
    QVERIFY(workspace->scope().isPersonal());
    // Waited for separately: the preload is not required to be finished when the home view is
    // reached.
    QTRY_COMPARE(profile->fetches, 1);
    QTRY_VERIFY(ai->isPersonalLoaded());
    QVERIFY(!ai->personalAiEnabled());
    sl().reset();
}

void TestMainAppState::startPageSurvivesRegistrationsThatFail() {
    sl().reset();
    auto store = std::make_shared<FakeSecureStore>();
    store->entries.insert(FakeSecureStore::entryKey(QStringLiteral("kestrine"), QStringLiteral("authToken")),
                          QStringLiteral("tok"));
    auto navigation = std::make_shared<FakeNavigationService>();
    auto logger = std::make_shared<AppLoggerImpl>();
    registerSignedInCheck(std::make_shared<LocalStorageService>(store));
    sl().registerSingleton<INavigationService>(navigation);
    sl().registerSingleton<IAppLogger>(logger);
    // The recipe runs only when the roles cache is first asked for, so the exception appears
    // during the start-up and not on this line.
    sl().registerLazySingleton<FamilyRolesCache>([](ServiceLocator&) -> std::shared_ptr<FamilyRolesCache> {
        throw std::runtime_error("no HTTP client");
    });
    StartupBloc bloc;
    bloc.checkAuthenticated();
    QTRY_COMPARE(bloc.state(), StartupBloc::State::Authenticated);
    QCOMPARE(navigation->moves, QStringList{QStringLiteral("/home-view")});
    // The recipe that throws leaves one log entry. AiAccessCache and WorkspaceCubit are not
    // registered either, and their absence adds none.
    QCOMPARE(logger->entries().size(), 1);

    // Without the signed-in check there is no session.
    sl().reset();
    sl().registerSingleton<INavigationService>(navigation);
    // The navigation fake is reused, so the move to the home view has to be cleared before the
    // second run.
    navigation->moves.clear();
    StartupBloc alone;
    alone.checkAuthenticated();
    // A missing check is treated as signed out, so the user lands on the sign-in view instead of
    // the start page staying in loading.
    QTRY_COMPARE(alone.state(), StartupBloc::State::UnAuthenticated);
    QCOMPARE(navigation->moves, QStringList{QStringLiteral("/signin-view")});
    // Releases the shared services, so that nothing registered here outlives the test.
    sl().reset();
}

QTEST_GUILESS_MAIN(TestMainAppState)
#include "tst_main_app_state.moc"
