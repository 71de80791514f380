// The settings section's state holder against the stand-in through the real HTTP client: who is
// signed in, the AI switch, the cache and sign-out.
#include "async_test.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/services/app_info_service.h"
#include "core/services/snackbar_service.h"
#include "data/auth/auth_repository_impl.h"
#include "data/auth/local_account_guard.h"
#include "data/profile/ai_access_cache.h"
#include "data/profile/profile_repository_impl.h"
#include "data/settings/settings_repository_impl.h"
#include "domain/auth/auth_usecases.h"
#include "domain/cache/cache_repository.h"
#include "domain/cache/cache_usecases.h"
#include "domain/profile/profile_usecases.h"
#include "presentation/settings/settings_bloc.h"
#include "standin_auth.h"
#include "standin_server.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Both the account guard and the auth repository get one shared instance. The wipe completes at
// once and touches nothing, so sign-out can run through its steps without any real local data.
class CountingReset : public ILocalDataResetService {
public:
    QCoro::Task<void> wipeUserData() override { co_return; }
};

// Keeps each message instead of showing it, so a test can count how many notices an event caused.
class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown.append(message); }
};

// A constant version, so that the text the bloc passes on can be compared with a literal.
class FixedVersion : public IAppInfoService {
public:
    QString getVersion() override { return QStringLiteral("1.4.2"); }
};

// The preview cache by its size only; clearing empties it.
class SizedCache : public ICacheRepository {
public:
    // Set by a test before the load; cacheSizeBytes reports it as it is and clearCache puts it
    // back to 0.
    qint64 bytes = 0;
    // Makes only the size reading fail. Clearing still succeeds, and a load that meets this
    // failure shows "0 B".
    bool failSize = false;
    // Tells a clear that reached the cache from one the bloc ignored.
    int clears = 0;
    QCoro::Task<Result<QString>> getCachedFile(QString) override { co_return Result<QString>(Failure::withMessage({})); }
    QCoro::Task<Result<void>> evictFile(QString) override { co_return Result<void>(); }
    QCoro::Task<Result<qint64>> cacheSizeBytes() override {
        if (failSize)
            co_return Result<qint64>(Failure::withMessage(QStringLiteral("unreadable")));
        co_return Result<qint64>(bytes);
    }
    QCoro::Task<Result<void>> clearCache() override {
        ++clears;
        bytes = 0;
        co_return Result<void>();
    }
};

// Members the body uses but does not declare, such as prefs, tokens and notifier, come from
// TestApiClient. The server, the snackbar and the two caches are created before the constructor
// body, which then wires the real repositories to them. Every object a test inspects later is held
// here, so it outlives the bloc built from deps().
struct Harness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<RecordingSnackbar> snackbar = std::make_shared<RecordingSnackbar>();
    std::shared_ptr<SizedCache> cache = std::make_shared<SizedCache>();
    std::shared_ptr<AiAccessCache> ai = std::make_shared<AiAccessCache>();
    std::shared_ptr<ProfileRepositoryImpl> profile;
    std::shared_ptr<AuthRepositoryImpl> auth;
    // Points into the store that the server holds. It is not owned here and is valid only as long
    // as the server lives.
    StandinAccount* account = nullptr;

    explicit Harness(const QString& role = QStringLiteral("user"), const QString& name = QStringLiteral("ana")) {
        registerAllStandinRoutes(*server);
        // A failed QVERIFY only returns from this constructor: the test goes on with null
        // repositories and fails again further down. The address is read after the start, so no
        // port is fixed here.
        QVERIFY(server->start(0));
        const QUrl base = server->baseUrl();
        // Request log lines are dropped, which keeps the test output readable.
        auto client = makeClient(base, InterceptorLogger([](QtMsgType, const QString&) {}));
        const QString baseText = base.toString();
        auto reset = std::make_shared<CountingReset>();
        // The empty vector means that no extra callbacks are registered with the guard.
        auto guard = std::make_shared<LocalAccountGuard>(prefs, reset, std::vector<std::function<void()>>{});
        // One profile repository serves both sides: the auth repository gets it here, and deps()
        // builds the profile use cases on the same instance.
        profile = std::make_shared<ProfileRepositoryImpl>(std::make_shared<ProfileApi>(client, baseText), guard);
        AuthRepositoryImpl::Dependencies deps;
        deps.storage = tokens;
        deps.api = std::make_shared<AuthApi>(client, baseText);
        deps.profile = profile;
        deps.appearance = appearance;
        deps.localData = reset;
        deps.accountGuard = guard;
        deps.logger = logger;
        deps.expiry = notifier;
        auth = std::make_shared<AuthRepositoryImpl>(std::move(deps));
        auto& store = server->state<StandinAuthStore>();
        account = &store.addAccount(name, QStringLiteral("ana@example.com"), QStringLiteral("Secret#12"));
        account->role = role;
        // The token is in the storage before a test builds its bloc, so the very first request is
        // already made as this account.
        await(tokens->setAuthToken(store.issueToken(account->id)));
    }
    // The values are listed in the order of the fields in SettingsBloc::Deps, so a field added or
    // moved there has to be followed here. The settings repository is new on each call, while the
    // profile, auth, cache, AI flag and snackbar are the harness's own and show what the bloc did
    // to them.
    SettingsBloc::Deps deps() {
        auto settings = std::make_shared<SettingsRepositoryImpl>(std::make_shared<SettingsMockSource>());
        return {std::make_shared<GetSettingsUsecase>(settings),
                std::make_shared<GetProfileUsecase>(profile),
                std::make_shared<SetUserAiUsecase>(profile),
                ai,
                std::make_shared<LogoutUsecase>(auth),
                std::make_shared<FixedVersion>(),
                std::make_shared<GetCacheSizeUsecase>(cache),
                std::make_shared<ClearCacheUsecase>(cache),
                snackbar};
    }
};
} // namespace

class TestSettingsBloc : public QObject {
    Q_OBJECT
private slots:
    // Only "super" and "admin" count as administrators; a role the client does not know, "root",
    // gives no rights. The initial is the first letter in upper case, "bo" giving "B", and an
    // empty name gives an empty initial.
    void whoIsSignedIn_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("initial");
        QTest::newRow("super") << "super" << "ana" << true << "A";
        QTest::newRow("admin") << "admin" << "bo" << true << "B";
        QTest::newRow("user") << "user" << "cy" << false << "C";
        QTest::newRow("unknown") << "root" << "dee" << false << "D";
        QTest::newRow("an empty name") << "user" << "" << false << "";
    }
    void whoIsSignedIn() {
        QFETCH(QString, role);
        QFETCH(QString, name);
        QFETCH(bool, admin);
        QFETCH(QString, initial);
        Harness h(role, name);
        // 2 * 1024 * 1024 is 2097152 bytes; divided by 1024 twice that is the "2.0 MB" expected
        // below.
        h.cache->bytes = 2 * 1024 * 1024;
        SettingsBloc bloc(h.deps());
        // Creating the bloc loads nothing; the state changes only with the load.
        QCOMPARE(bloc.status(), SettingsStatus::initial);
        await(bloc.handleLoad());
        QCOMPARE(bloc.status(), SettingsStatus::loaded);
        QCOMPARE(bloc.settings().accountName, name);
        QCOMPARE(bloc.settings().accountEmail, QStringLiteral("ana@example.com"));
        QCOMPARE(bloc.settings().isAdmin, admin);
        QCOMPARE(bloc.settings().accountInitial(), initial);
        QCOMPARE(bloc.settings().cacheSize, QStringLiteral("2.0 MB"));
        QCOMPARE(bloc.version(), QStringLiteral("1.4.2"));
    }

    // No profile (the server fails): the defaults, and the AI cache keeps what it had.
    void withoutAProfileTheDefaultsStay() {
        Harness h(QStringLiteral("admin"));
        h.server->setFault(QStringLiteral("/auth/me"), StandinFault{.status = 500});
        h.cache->failSize = true;
        // The default shown without a profile is on, so a cached "off" is the value that reveals a
        // load writing its default into the AI cache.
        h.ai->setPersonal(false);
        SettingsBloc bloc(h.deps());
        await(bloc.handleLoad());
        // A failed profile and a failed size reading in the same load still end in the loaded
        // state, not in an error.
        QCOMPARE(bloc.status(), SettingsStatus::loaded);
        QCOMPARE(bloc.settings().accountName, QString());
        QVERIFY(!bloc.settings().isAdmin);
        QVERIFY(bloc.settings().aiEnabled);
        QCOMPARE(bloc.settings().cacheSize, QStringLiteral("0 B"));
        QVERIFY(!h.ai->personalAiEnabled());
    }

    void theAiSwitch_data() {
        QTest::addColumn<int>("status");      // of PATCH /auth/ai; 0: the stand-in's own
        QTest::addColumn<QByteArray>("body"); // a scripted answer
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("notices");
        QTest::newRow("success") << 0 << QByteArray() << false << 0;
        QTest::newRow("failure restores") << 500 << QByteArray(R"({"message": "AI is locked"})") << true << 1;
        QTest::newRow("the server keeps another flag") << 200 << QByteArray(R"({"success": true, "ai_enabled": true})") << true << 0;
    }
    void theAiSwitch() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, shown);
        QFETCH(int, notices);
        Harness h;
        SettingsBloc bloc(h.deps());
        await(bloc.handleLoad());
        QVERIFY(bloc.settings().aiEnabled);
        if (status)
            h.server->setFault(QStringLiteral("/auth/ai"), StandinFault{.status = status, .body = body, .delayMs = 200, .times = 1});
        // A QCoro task runs at once up to its first suspension, so the new value is already set
        // when this call returns, and the checks below run before the event loop can deliver an
        // answer.
        auto change = bloc.handleAiChanged(false);
        // Shown at once, before the answer.
        QVERIFY(!bloc.settings().aiEnabled);
        QVERIFY(!h.ai->personalAiEnabled());
        await(std::move(change));
        QCOMPARE(bloc.settings().aiEnabled, shown);
        // The shared AI cache has to end on the same value as the screen, also after a failure has
        // restored it.
        QCOMPARE(h.ai->personalAiEnabled(), shown);
        QCOMPARE(h.snackbar->shown.size(), notices);
    }

    // The clear returns no size, so a bloc that kept the text from its load would still show "2.0
    // MB" here.
    void clearingTheCacheReadsItsSizeAgain() {
        Harness h;
        h.cache->bytes = 2 * 1024 * 1024;
        SettingsBloc bloc(h.deps());
        await(bloc.handleLoad());
        QCOMPARE(bloc.settings().cacheSize, QStringLiteral("2.0 MB"));
        await(bloc.handleClearCache());
        QCOMPARE(h.cache->clears, 1);
        QCOMPARE(bloc.settings().cacheSize, QStringLiteral("0 B"));
    }

    // Outside the loaded state only load and sign-out count.
    void eventsBeforeTheLoadAreIgnored() {
        Harness h;
        SettingsBloc bloc(h.deps());
        await(bloc.handleClearCache());
        await(bloc.handleAiChanged(false));
        QCOMPARE(h.cache->clears, 0);
        QCOMPARE(bloc.status(), SettingsStatus::initial);
        // Sign-out goes straight from initial to signedOut, with no load in between.
        await(bloc.handleSignOut());
        QCOMPARE(bloc.status(), SettingsStatus::signedOut);
        // A missing token and an empty one both count as signed out.
        QVERIFY(!await(h.tokens->getAuthToken()).has_value() || await(h.tokens->getAuthToken())->isEmpty());
    }

    // A holder closed while its request runs is left alone.
    void aHolderClosedDuringARequest() {
        Harness h;
        // The delay keeps the first request open while its holder is deleted. With times at 1,
        // only a single request is held back.
        h.server->setFault(QStringLiteral("/auth/me"), StandinFault{.delayMs = 300, .times = 1});
        // A plain pointer, because the test has to end this holder's life in the middle of its
        // request.
        auto* bloc = new SettingsBloc(h.deps());
        QSignalSpy changes(bloc, &SettingsBloc::stateChanged);
        // Unlike handleLoad, this hands back no task to wait for, and the loading state is
        // announced before it returns.
        bloc->load();
        QCOMPARE(changes.count(), 1); // loading
        delete bloc;
        // The answer arrives while a later holder loads.
        SettingsBloc later(h.deps());
        // Waiting here also runs the event loop, which is what lets leftovers of the deleted
        // holder's request come up. Touching that holder then would be a use after free.
        await(later.handleLoad());
        QCOMPARE(later.status(), SettingsStatus::loaded);
    }
};

// The moc file is included below because a class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_MAIN(TestSettingsBloc)
#include "tst_settings_bloc.moc"
