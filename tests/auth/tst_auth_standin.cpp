// The session and profile clients against the stand-in server, through the real HTTP client.
#include "async_test.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/network/http_client_factory.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"
#include "data/auth/auth_repository_impl.h"
#include "data/profile/profile_repository_impl.h"
#include "standin_auth.h"
#include "standin_server.h"

#include <QtTest>

namespace {
// Counts wipes instead of deleting anything. The harness hands one instance to both the repository
// and its account guard, so `wipes` is the sum over both routes.
class CountingReset : public ILocalDataResetService {
public:
    int wipes = 0;
    QCoro::Task<void> wipeUserData() override {
        ++wipes;
        co_return;
    }
};

struct Harness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<CountingReset> reset = std::make_shared<CountingReset>();
    std::shared_ptr<ProfileRepositoryImpl> profile;
    std::shared_ptr<AuthRepositoryImpl> auth;

    Harness() {
        registerAllStandinRoutes(*server);
        // The server is started before its address is read, because the client and both API
        // objects below are built from that address.
        QVERIFY(server->start(0));
        const QUrl base = server->baseUrl();
        auto client = makeClient(base);
        const QString baseText = base.toString();
        // The profile and auth APIs share one client, so a sign-in made through one has to carry
        // over to the requests of the other.
        profile = std::make_shared<ProfileRepositoryImpl>(std::make_shared<ProfileApi>(client, baseText));
        AuthRepositoryImpl::Dependencies deps;
        deps.storage = tokens;
        deps.api = std::make_shared<AuthApi>(client, baseText);
        deps.profile = profile;
        deps.appearance = appearance;
        deps.localData = reset;
        // The guard takes the same reset object as `localData`, and an empty list of callbacks.
        deps.accountGuard =
            std::make_shared<LocalAccountGuard>(prefs, reset, std::vector<std::function<void()>>{});
        deps.logger = logger;
        auth = std::make_shared<AuthRepositoryImpl>(std::move(deps));
    }

    // Gives direct access to the server's own account data, so a test can prepare an account
    // before a request and inspect it afterwards.
    StandinAuthStore& store() { return server->state<StandinAuthStore>(); }
};
} // namespace

class TestAuthStandin : public QObject {
    Q_OBJECT
private slots:
    void signupSigninAndProfile() {
        Harness h;
        // Signing up also signs in: the session check below succeeds with no call to `signin` in
        // between.
        const Result<bool> registered = await(h.auth->signup(
            {QStringLiteral("ann"), QStringLiteral("ann@example.com"), QStringLiteral("Secret#12")}));
        QVERIFY(registered.ok() && registered.value());
        QVERIFY(await(h.auth->isLoggedIn()).ok());
        // The new profile has no language: the local one is pushed to it.
        QTRY_COMPARE(h.store().byEmail(QStringLiteral("ann@example.com"))->language, QStringLiteral("en"));

        const Result<ProfileEntity> me = await(h.profile->getProfile());
        QVERIFY(me.ok());
        QCOMPARE(me.value().username, QStringLiteral("ann"));
        QCOMPARE(me.value().role, ProfileRole::user);
        QVERIFY(me.value().activity);
        QVERIFY(!me.value().memberSinceYear.isEmpty());

        QVERIFY(await(h.auth->logout()).ok());
        QVERIFY(!await(h.auth->isLoggedIn()).ok());
        // Logout accounts for the one wipe. The later sign-in with the same account must leave the
        // count at 1.
        QCOMPARE(h.reset->wipes, 1);
        QCOMPARE(h.server->requestsTo(QStringLiteral("/auth/logout")).size(), 1);

        const Result<bool> wrong =
            await(h.auth->signin({QStringLiteral("ann@example.com"), QStringLiteral("nope")}));
        QVERIFY(!wrong.ok());
        // The exact text matters, since it is the message the repository passes on for a refused
        // sign-in. The session must stay closed after it.
        QCOMPARE(wrong.failure().message, QStringLiteral("Incorrect email or password."));
        QVERIFY(!await(h.auth->isLoggedIn()).ok());

        const Result<bool> right =
            await(h.auth->signin({QStringLiteral("ann@example.com"), QStringLiteral("Secret#12")}));
        QVERIFY(right.ok() && right.value());
        QCOMPARE(h.reset->wipes, 1); // the same account: nothing more is wiped
    }

    void serverLanguageWins() {
        Harness h;
        StandinAccount& account = h.store().addAccount(
            QStringLiteral("bob"), QStringLiteral("bob@example.com"), QStringLiteral("Secret#12"));
        // Set before the sign-in so that the server already has a language to report. Left unset,
        // this would be the push case of the signup test.
        account.language = QStringLiteral("de");
        QVERIFY(
            await(h.auth->signin({QStringLiteral("bob@example.com"), QStringLiteral("Secret#12")})).value());
        // Polled rather than compared at once, because the language may arrive after the sign-in
        // has returned.
        QTRY_COMPARE(h.appearance->languageCode(), QStringLiteral("de"));
        // Checked after the local language has become "de", so the sign-in work has had its chance
        // to send a language and did not.
        QCOMPARE(h.server->requestsTo(QStringLiteral("/auth/language")).size(), 0);
    }

    void aiSwitchAndDeletion() {
        Harness h;
        h.store().addAccount(QStringLiteral("cy"), QStringLiteral("cy@example.com"),
                             QStringLiteral("Secret#12"));
        QVERIFY(
            await(h.auth->signin({QStringLiteral("cy@example.com"), QStringLiteral("Secret#12")})).value());
        const Result<bool> ai = await(h.profile->setUserAi(false));
        QVERIFY(ai.ok());
        QVERIFY(!ai.value());
        // `nullopt` leaves the e-mail alone and changes just the name. The reply must still show
        // AI off from the previous call, which proves the two changes do not overwrite each other.
        const Result<ProfileEntity> renamed =
            await(h.profile->updateProfile(std::nullopt, QStringLiteral("cyd")));
        QVERIFY(renamed.ok());
        QCOMPARE(renamed.value().username, QStringLiteral("cyd"));
        QVERIFY(!renamed.value().aiEnabled);
        QVERIFY(await(h.profile->deleteAccount()).ok());
        // The lookup gives a null result once the account is gone, so the deletion is checked on
        // the server and not just by the reply.
        QVERIFY(!h.store().byEmail(QStringLiteral("cy@example.com")));
    }
};

QTEST_MAIN(TestAuthStandin)
#include "tst_auth_standin.moc"
