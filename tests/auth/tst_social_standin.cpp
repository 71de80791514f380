// Social sign-in against the stand-in: the browser road of Google with its loopback redirect, the
// test Apple kit, the account guard and the request log.
#include "async_test.h"
#include "fake_social_kits.h"
#include "fake_timer_scheduler.h"
#include "test_api_client.h"

#include "core/platform/linux/loopback_google_sign_in.h"
#include "data/auth/auth_repository_impl.h"
#include "data/auth/social_sign_in_source_impl.h"
#include "data/profile/profile_repository_impl.h"
#include "presentation/social/social_auth_cubit.h"
#include "standin_auth.h"
#include "standin_oauth.h"
#include "standin_server.h"

#include <QNetworkInterface>
#include <QTcpSocket>
#include <QtTest>

namespace {
// Replaces the real wipe with a probe: it erases nothing, but notes at the moment of the call
// whether a token was already stored. The count alone could not show that the wipe comes before
// the new session is saved.
class OrderedReset : public ILocalDataResetService {
public:
    // Assigned by Harness after construction. It has to be the repository's own token store, and
    // it must be set before any sign-in, because the wipe dereferences it.
    std::shared_ptr<LocalStorageService> tokens;
    int wipes = 0;
    bool tokenPresentAtWipe = false;
    QCoro::Task<void> wipeUserData() override {
        ++wipes;
        const std::optional<QString> token = co_await tokens->getAuthToken();
        // A stored empty string counts as no token. A second wipe overwrites the flag, so it
        // describes the latest one.
        tokenPresentAtWipe = token && !token->isEmpty();
    }
};

// Runs the real repository, sign-in source and account guard against an in-process server, with
// fakes for the browser, the Apple kit, time and the wipe. A test sets the fakes up first, then
// signs in, then reads the outcome from the token store, the server's request list, the browser
// and the log.
struct Harness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::shared_ptr<TestBrowser> browser = std::make_shared<TestBrowser>();
    std::shared_ptr<FakeAppleKit> apple = std::make_shared<FakeAppleKit>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Built from the clock, so the clock must stay declared above it: members are initialised in
    // declaration order.
    std::shared_ptr<FakeTimerScheduler> timers = std::make_shared<FakeTimerScheduler>(clock);
    std::shared_ptr<OrderedReset> reset = std::make_shared<OrderedReset>();
    std::shared_ptr<AuthRepositoryImpl> auth;

    Harness() {
        registerAllStandinRoutes(*server);
        QVERIFY(server->start(0));
        const QUrl base = server->baseUrl();
        // The sink keeps its own reference to the list, so a line logged late still has a live
        // target.
        const InterceptorLogger requestLog(
            [sink = log](QtMsgType, const QString& text) { sink->append(text); });
        auto client = makeClient(base, requestLog);
        const QString baseText = base.toString();
        LoopbackGoogleSettings settings;
        settings.authorizationUrl = QUrl(baseText + QStringLiteral("/oauth/authorize"));
        settings.tokenUrl = QUrl(baseText + QStringLiteral("/oauth/token"));
        settings.returnPageText = [] { return QStringLiteral("You can return to the application."); };
        // The listener's waiting time runs on the fake scheduler, which lets a test pass five
        // minutes without waiting for them.
        auto google = std::make_shared<LoopbackGoogleSignIn>(browser, settings, timers);
        auto source = std::make_shared<SocialSignInSourceImpl>(
            SocialSignInSourceImpl::Dependencies{google, apple, logger, {}});
        // The probe and the repository share one token store; with separate stores the order check
        // in accountGuard would prove nothing.
        reset->tokens = tokens;
        AuthRepositoryImpl::Dependencies deps;
        deps.storage = tokens;
        deps.api = std::make_shared<AuthApi>(client, baseText);
        deps.social = source;
        deps.profile =
            std::make_shared<ProfileRepositoryImpl>(std::make_shared<ProfileApi>(client, baseText));
        deps.appearance = appearance;
        deps.localData = reset;
        // The guard and deps.localData get the same probe, so its count covers wipes asked for by
        // either.
        deps.accountGuard =
            std::make_shared<LocalAccountGuard>(prefs, reset, std::vector<std::function<void()>>{});
        deps.logger = logger;
        auth = std::make_shared<AuthRepositoryImpl>(std::move(deps));
    }

    StandinOAuthStore& oauth() { return server->state<StandinOAuthStore>(); }
    // Call this before signing in, and before changing single fields of the choice, as
    // googleRefusals does with deny. The leading false means the user consents.
    void userChooses(const QString& email, const QString& name = QStringLiteral("Gail Green")) {
        oauth().choice = StandinOAuthStore::Choice{false, email, name};
    }
    // Asks the repository for the list on every call. An unknown code gives a default entity,
    // whose code is empty, instead of a failure.
    SocialProviderEntity provider(const QString& code) {
        const Result<QList<SocialProviderEntity>> list = await(auth->socialProviders());
        for (const auto& p : list.value())
            if (p.code == code)
                return p;
        return {};
    }
    // Blocks until the whole attempt has ended, so it suits a browser that answers by itself.
    // Tests that hold, ignore or cancel an attempt start it without waiting and watch it from
    // outside.
    Result<SocialNativeResultEntity> signIn(const QString& code,
                                            const QString& mode = QStringLiteral("login")) {
        return await(auth->socialSignIn(mode, provider(code)));
    }
    // Folds "no token" and "empty token" into an empty string, so isEmpty() means signed out.
    QString token() { return await(tokens->getAuthToken()).value_or(QString()); }
    // Needs at least one opened page, since last() may not be called on an empty list. Tests that
    // do not wait for the sign-in first wait for the browser.
    QUrlQuery lastAuthorisation() const { return QUrlQuery(browser->opened.last().query()); }
    // The listener's port is known only from the redirect address inside the authorisation URL.
    // That address is a percent-encoded query value, so it is fully decoded before QUrl parses it
    // and finds the port.
    quint16 lastPort() const {
        return quint16(
            QUrl(lastAuthorisation().queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded))
                .port());
    }
};

// Makes a real TCP connection, dropped on return. The operating system completes the handshake for
// a listening socket, so this works although the blocking wait does not run the event loop. A
// refusal returns early; silence costs the full two seconds.
bool reachable(const QHostAddress& address, quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(address, port);
    return socket.waitForConnected(2000);
}
} // namespace

class TestSocialStandin : public QObject {
    Q_OBJECT
private slots:
    // One harness carries both rounds: the first finds no account and yields a ticket, completing
    // it creates the account, and after the logout the same person is recognised.
    void googleNewUserThenKnownUser() {
        Harness h;
        h.userChooses(QStringLiteral("gail@example.com"));
        const Result<SocialNativeResultEntity> first = h.signIn(QStringLiteral("google"));
        QVERIFY(first.ok());
        // std::get throws when the result holds another alternative, so this line also asserts
        // that registration is required.
        const QString ticket = std::get<SocialRegistrationRequired>(first.value()).ticket;
        QVERIFY(!ticket.isEmpty());
        // A ticket is not a session: nothing may be stored until the registration is completed.
        QVERIFY(h.token().isEmpty());
        const QUrlQuery asked = h.lastAuthorisation();
        QCOMPARE(asked.queryItemValue("prompt"), QStringLiteral("select_account"));
        QCOMPARE(asked.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
        QCOMPARE(asked.queryItemValue("client_id"), StandinOAuthStore::kClientId);
        // Scopes are separated by spaces. Splitting the decoded value makes "email" match as a
        // whole entry and not as part of a longer one.
        QVERIFY(asked.queryItemValue("scope", QUrl::FullyDecoded).split(' ').contains("email"));
        // At six bits a character, 22 characters hold 132 bits, while 21 would hold only 126.
        QVERIFY(asked.queryItemValue("state").size() >= 22); // 128 bits or more
        QTRY_COMPARE(h.browser->loopbackStatuses, QList<int>{200}); // the browser reads the answer after the app has its code

        QVERIFY(await(h.auth->socialRegisterComplete(QStringLiteral("Abcdef1!"), ticket)).ok());
        QVERIFY(!h.token().isEmpty());
        QVERIFY(h.server->state<StandinAuthStore>().byEmail(QStringLiteral("gail@example.com")));
        QVERIFY(await(h.auth->logout()).ok());

        // The mode asks for registration, yet the address has an account by now, so the result is
        // a login and not a second ticket.
        const Result<SocialNativeResultEntity> second =
            h.signIn(QStringLiteral("google"), QStringLiteral("register"));
        QVERIFY(second.ok() && std::holds_alternative<SocialLoggedIn>(second.value()));
        QVERIFY(!h.token().isEmpty());
        // Each attempt: a new state and a new challenge.
        QCOMPARE(h.browser->opened.size(), 2);
        const QUrlQuery again = h.lastAuthorisation();
        QVERIFY(again.queryItemValue("state") != asked.queryItemValue("state"));
        QVERIFY(again.queryItemValue("code_challenge") != asked.queryItemValue("code_challenge"));

        // Nothing secret in the request log.
        const QString logText = h.log->join('\n');
        // Shows that the log did record this traffic; without it, the absence checks below would
        // also pass on an empty log.
        QVERIFY(logText.contains(QStringLiteral("/auth/social/native")));
        QVERIFY(!logText.contains(ticket));
        // The secrets are taken from what the server received, so the real values are searched
        // for. A missing field fails the check too, because contains() is true for an empty
        // string.
        for (const auto& grant : h.server->requestsTo(QStringLiteral("/oauth/token"))) {
            const QUrlQuery form(QString::fromUtf8(grant.body));
            QVERIFY(!logText.contains(form.queryItemValue("code")));
            QVERIFY(!logText.contains(form.queryItemValue("code_verifier")));
        }
        for (const auto& native : h.server->requestsTo(QStringLiteral("/auth/social/native")))
            QVERIFY(!logText.contains(native.object().value("id_token").toString()));
    }

    void googleRefusals_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("failure"); // empty: cancelled
        QTest::newRow("deny") << "deny" << QString();
        QTest::newRow("wrong verifier") << "challenge" << QStringLiteral("Social sign-in failed");
        // The dash is never compared: this row returns from the test before the failure text is
        // looked at.
        QTest::newRow("wrong state first") << "state" << QStringLiteral("-");
    }
    void googleRefusals() {
        QFETCH(QString, what);
        QFETCH(QString, failure);
        Harness h;
        h.userChooses(QStringLiteral("known@example.com"));
        // The account exists beforehand, so the row whose real answer gets through ends in a login
        // and not in a registration ticket.
        h.server->state<StandinAuthStore>().addAccount(
            QStringLiteral("known"), QStringLiteral("known@example.com"), QStringLiteral("Abcdef1!"));
        if (what == QLatin1String("deny"))
            h.oauth().choice->deny = true;
        // PKCE ties the code to the challenge sent at the start. Once that is altered, the
        // verifier sent with the code no longer fits, and the attempt fails before the app's own
        // server is asked for a session.
        h.browser->tamperChallenge = what == QLatin1String("challenge");
        h.browser->sendWrongStateFirst = what == QLatin1String("state");
        const Result<SocialNativeResultEntity> result = h.signIn(QStringLiteral("google"));
        if (what == QLatin1String("state")) {
            // The forged answer is refused and ignored; the real one signs in.
            QVERIFY(result.ok() && std::holds_alternative<SocialLoggedIn>(result.value()));
            // The order matters: 400 for the forged answer, then 200 for the real one, which shows
            // that the listener stayed open after refusing.
            QTRY_COMPARE(h.browser->loopbackStatuses, (QList<int>{400, 200}));
            return;
        }
        // Declining is an ok result that holds SocialCancelled; only the broken exchange is a
        // failure with a message.
        if (failure.isEmpty()) {
            QVERIFY(result.ok() && std::holds_alternative<SocialCancelled>(result.value()));
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(result.failure().message, failure);
        }
        QVERIFY(h.server->requestsTo(QStringLiteral("/auth/social/native")).isEmpty());
        QVERIFY(h.token().isEmpty());
    }

    void googleWaitEndsAfterFiveMinutes() {
        Harness h;
        h.browser->ignore = true;
        std::optional<Result<SocialNativeResultEntity>> outcome;
        // The coroutine gets its data as parameters and not as captures, which would live in the
        // lambda object and not in the coroutine's frame. Both references point to locals declared
        // before the task.
        auto run = [](Harness& h, std::optional<Result<SocialNativeResultEntity>>& out) -> QCoro::Task<void> {
            SocialProviderEntity google{QStringLiteral("google"), QStringLiteral("Google"),
                                        StandinOAuthStore::kClientId};
            out.emplace(co_await h.auth->socialSignIn(QStringLiteral("login"), google));
        };
        // QCoro tasks start at once, so the attempt is already under way when this line returns.
        auto task = run(h, outcome);
        QTRY_COMPARE(h.browser->opened.size(), 1);
        const quint16 port = h.lastPort();
        QVERIFY(reachable(QHostAddress::LocalHost, port));
        // Loopback only: another address of this machine does not answer.
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            // IPv6 addresses are skipped, and on a machine with no other IPv4 address the loop has
            // nothing to check.
            if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
                QVERIFY(!reachable(address, port));
        }
        // The limit is 300000 ms. After 299999 the attempt must still be pending, and events are
        // processed so that an early end would show; the last millisecond then ends it.
        h.timers->advance(5 * 60 * 1000 - 1);
        QCoreApplication::processEvents();
        QVERIFY(!outcome);
        h.timers->advance(1);
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(outcome->ok() && std::holds_alternative<SocialCancelled>(outcome->value()));
        QVERIFY(!reachable(QHostAddress::LocalHost, port));
        QVERIFY(h.server->requestsTo(QStringLiteral("/auth/social/native")).isEmpty());
    }

    // A browser attempt given up while it waits (Cancel, or its screen left): the listener closes at
    // once, the redirect the user completes afterwards is refused, nothing is exchanged or stored,
    // nothing is reported, and a new attempt can start at once.
    void abandonedAttemptRefusesItsLateAnswer_data() {
        QTest::addColumn<bool>("leaveScreen");
        QTest::newRow("cancelled") << false;
        QTest::newRow("screen left") << true;
    }
    void abandonedAttemptRefusesItsLateAnswer() {
        QFETCH(bool, leaveScreen);
        Harness h;
        h.server->state<StandinAuthStore>().addAccount(
            QStringLiteral("known"), QStringLiteral("known@example.com"), QStringLiteral("Abcdef1!"));
        h.userChooses(QStringLiteral("known@example.com"));
        h.browser->hold = true;
        // Declared before the cubit because its callback writes here by reference; locals are
        // destroyed in reverse order, so the cubit goes first.
        QList<SocialAuthStatus> reported;
        auto cubit = std::make_unique<SocialAuthCubit>(SocialAuthCubit::Dependencies{
            std::make_shared<GetSocialProvidersUsecase>(h.auth), std::make_shared<SocialSignInUsecase>(h.auth),
            [&reported](const SocialAuthState& state) { reported << state.status; }});
        // signInWith() names the provider by its code alone, so the list is loaded first.
        await(cubit->load());
        cubit->signInWith(QStringLiteral("Sign-in failed"), QStringLiteral("login"), QStringLiteral("google"));
        // A valid held redirect means that the user has finished in the browser and only the
        // delivery to the listener is outstanding.
        QTRY_VERIFY(h.browser->heldRedirect.isValid());
        QCOMPARE(cubit->busyProviderCode(), QStringLiteral("google"));
        const quint16 port = h.lastPort();
        QVERIFY(reachable(QHostAddress::LocalHost, port));

        // Destroying the cubit must end the attempt just as cancel() does. Its state can be read
        // only in the other branch, where it still exists.
        if (leaveScreen) {
            cubit.reset();
        } else {
            cubit->cancel();
            QVERIFY(!cubit->busy());
            QCOMPARE(cubit->state().status, SocialAuthStatus::Idle);
        }
        // Checked once and without running the event loop, so the port must be closed by the time
        // cancel() or the destructor returns.
        QVERIFY(!reachable(QHostAddress::LocalHost, port));
        h.browser->completeHeld();
        QTRY_COMPARE(h.browser->loopbackStatuses, QList<int>{0}); // refused: nobody listens
        QVERIFY(h.server->requestsTo(QStringLiteral("/oauth/token")).isEmpty());
        QVERIFY(h.server->requestsTo(QStringLiteral("/auth/social/native")).isEmpty());
        QVERIFY(h.token().isEmpty());
        QVERIFY(reported.isEmpty());
        if (leaveScreen)
            return;

        // The next attempt runs to its end.
        h.browser->hold = false;
        cubit->signInWith(QStringLiteral("Sign-in failed"), QStringLiteral("login"), QStringLiteral("google"));
        // Compares the whole list, so a late report from the abandoned attempt would fail here as
        // well.
        QTRY_COMPARE(reported, QList<SocialAuthStatus>{SocialAuthStatus::Authenticated});
        QVERIFY(!h.token().isEmpty());
        QVERIFY(!cubit->busy());
    }

    // Cancelled after the browser came back, while the code is exchanged or the server answers: the
    // session the server hands out is not stored.
    void cancelDuringTheServerRoundStoresNothing() {
        Harness h;
        h.server->state<StandinAuthStore>().addAccount(
            QStringLiteral("known"), QStringLiteral("known@example.com"), QStringLiteral("Abcdef1!"));
        h.userChooses(QStringLiteral("known@example.com"));
        auto cancel = std::make_shared<HttpCancelToken>();
        std::optional<Result<SocialNativeResultEntity>> outcome;
        auto run = [](Harness& h, std::shared_ptr<HttpCancelToken> cancel,
                      std::optional<Result<SocialNativeResultEntity>>& out) -> QCoro::Task<void> {
            SocialProviderEntity google{QStringLiteral("google"), QStringLiteral("Google"),
                                        StandinOAuthStore::kClientId};
            out.emplace(co_await h.auth->socialSignIn(QStringLiteral("login"), google, cancel));
        };
        // The moment the server is asked for the session, the user gives up.
        h.server->streamRoute(QStringLiteral("/auth/social/native"), [cancel](const StandinRequest&, QTcpSocket*) {
            // The request has already reached the server at this point, so a session is still
            // issued and the client has to discard it.
            cancel->cancel();
            return false; // the normal route answers with the session
        });
        auto task = run(h, cancel, outcome);
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(outcome->ok() && std::holds_alternative<SocialCancelled>(outcome->value()));
        // Exactly one request shows that the cancel came after sending and did not merely prevent
        // the call.
        QCOMPARE(h.server->requestsTo(QStringLiteral("/auth/social/native")).size(), 1);
        QVERIFY(h.token().isEmpty());
        QCOMPARE(h.reset->wipes, 0);
    }

    void appleKitAgainstTheServer() {
        Harness h;
        h.apple->email = QStringLiteral("ann@example.com");
        h.apple->givenName = QStringLiteral("Ann");
        const Result<SocialNativeResultEntity> result = h.signIn(QStringLiteral("apple"));
        QVERIFY(result.ok());
        const QString ticket = std::get<SocialRegistrationRequired>(result.value()).ticket;
        // value(0) gives an empty request if none was sent, so the nonce length check fails
        // instead of the test crashing.
        const StandinRequest sent = h.server->requestsTo(QStringLiteral("/auth/social/native")).value(0);
        const QString nonce = sent.object().value("nonce").toString();
        QCOMPARE(nonce.size(), 32);
        QCOMPARE(sent.object().value("name").toString(), QStringLiteral("Ann"));
        const QString logText = h.log->join('\n');
        QVERIFY(!logText.contains(nonce));
        QVERIFY(!logText.contains(ticket));
        // The nonce handed to the kit is checked separately from the one sent to the server, so
        // neither can appear in the log.
        QVERIFY(!logText.contains(h.apple->requests.value(0).nonce));
    }

    void accountGuard_data() {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<int>("wipes");
        QTest::addColumn<bool>("omitUser");
        QTest::newRow("another account") << "old@example.com" << 1 << false;
        // Differs from the signed-in address only in case and a trailing space. The key must treat
        // both as one account, so no wipe is expected.
        QTest::newRow("the same account") << "KNOWN@example.com " << 0 << false;
        // With the user left out of the reply, the guard must still tell the accounts apart: the
        // expected counts match those of the rows above.
        QTest::newRow("another account, reply without user") << "old@example.com" << 1 << true;
        QTest::newRow("the same account, reply without user") << "known@example.com" << 0 << true;
    }
    void accountGuard() {
        QFETCH(QString, previous);
        QFETCH(int, wipes);
        QFETCH(bool, omitUser);
        Harness h;
        h.oauth().omitUser = omitUser;
        // Plays the trace of an earlier session, so it has to be in place before the sign-in.
        h.prefs->values.insert(LocalAccountGuard::kAccountKey, LocalAccountGuard::accountKeyOf(previous));
        h.server->state<StandinAuthStore>().addAccount(
            QStringLiteral("known"), QStringLiteral("known@example.com"), QStringLiteral("Abcdef1!"));
        h.userChooses(QStringLiteral("known@example.com"));
        const Result<SocialNativeResultEntity> result = h.signIn(QStringLiteral("google"));
        QVERIFY(result.ok() && std::holds_alternative<SocialLoggedIn>(result.value()));
        QCOMPARE(h.reset->wipes, wipes);
        // In rows without a wipe the flag keeps its initial false, so this says something only
        // where a wipe took place.
        QVERIFY(!h.reset->tokenPresentAtWipe); // wiped before the new token was stored
        // Every row ends with the key of the account just signed in, whether it replaced another
        // or was already there.
        QCOMPARE(h.prefs->values.value(LocalAccountGuard::kAccountKey).toString(),
                 QStringLiteral("known@example.com"));
    }
};

QTEST_MAIN(TestSocialStandin)
#include "tst_social_standin.moc"
