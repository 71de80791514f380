// Social sign-in without a network: the source over the platform kits, the repository over scripted
// replies, the section's state holder and the set-password step.
#include "async_test.h"
#include "fake_social_kits.h"
#include "fakes.h"

#include "core/network/http_types.h"
#include "core/platform/linux/unavailable_apple_sign_in.h"
#include "data/auth/auth_repository_impl.h"
#include "data/auth/social_sign_in_source_impl.h"
#include "presentation/social/social_auth_cubit.h"
#include "presentation/social/social_password_bloc.h"

#include <QCoroTimer>
#include <QJsonDocument>
#include <QtTest>

namespace {
// Collects every level into one list, so a test can search for a text without caring how severe
// the entry was.
class RecordingLogger : public IAppLogger {
public:
    QStringList lines;
    void info(const QString& m) override { lines << m; }
    void warning(const QString& m) override { lines << m; }
    void error(const QString& m, const QString& = {}, const QString& = {}) override { lines << m; }
    // Joins the exception text and the message into one line, so a search finds either part.
    void exception(const QString& e, const QString&, const QString& m) override { lines << e + m; }
    QList<LogEntry> entries() const override { return {}; }
};

QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// The server's replies, read by the real wire readers.
class ScriptedAuthApi : public AuthApi {
public:
    // The base gets no HTTP client, so tests should stay with the three calls overridden here.
    ScriptedAuthApi()
        : AuthApi(nullptr, QString()) {}
    QJsonObject providersReply;
    QJsonObject nativeReply;
    // Kept as JSON, the form that goes over the wire, so tests can check which keys are present
    // and which are left out.
    QList<QJsonObject> nativeRequests;
    QStringList meTokens;
    QString meEmail = QStringLiteral("me@example.com");

    QCoro::Task<SocialProvidersResponse> socialProviders() override {
        co_return SocialProvidersResponse::fromJson(providersReply);
    }
    QCoro::Task<SocialNativeResponse> socialNative(SocialNativeRequest request) override {
        // Recorded before the reply is read. Reading may throw on a malformed reply, and the
        // request must still be there for the test to inspect.
        nativeRequests << request.toJson();
        co_return SocialNativeResponse::fromJson(nativeReply);
    }
    QCoro::Task<QString> accountEmail(QString token) override {
        // Remembers which token the account was asked with, which shows that the newly received
        // one was used.
        meTokens << token;
        co_return QString(meEmail);
    }
};

class ScriptedSource : public ISocialSignInSource {
public:
    // The three ways a platform sign-in can end: with a credential, cancelled by the user, or with
    // an exception.
    enum class Mode { Credential, Cancel, Throw } mode = Mode::Credential;
    QCoro::Task<std::optional<SocialCredential>> authenticate(SocialProviderEntity,
                                                              std::shared_ptr<HttpCancelToken>) override {
        if (mode == Mode::Throw)
            throw std::runtime_error("kit exploded");
        if (mode == Mode::Cancel)
            co_return std::nullopt;
        // The middle field, the nonce, is left empty, so the request built from this credential
        // must have no "nonce" key.
        co_return SocialCredential{QStringLiteral("id-token"), std::nullopt, QStringLiteral("Ann")};
    }
};

// Sets just the storage, the API and the social source. The other dependencies keep their default
// values, so the social sign-in has to work without a profile, an appearance service or a logger.
struct RepoHarness {
    std::shared_ptr<FakeSecureStore> secure = std::make_shared<FakeSecureStore>();
    std::shared_ptr<LocalStorageService> tokens = std::make_shared<LocalStorageService>(secure);
    std::shared_ptr<ScriptedAuthApi> api = std::make_shared<ScriptedAuthApi>();
    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
    std::shared_ptr<AuthRepositoryImpl> repo;
    RepoHarness() {
        AuthRepositoryImpl::Dependencies deps;
        deps.storage = tokens;
        deps.api = api;
        deps.social = source;
        repo = std::make_shared<AuthRepositoryImpl>(std::move(deps));
    }
    // A missing token reads as an empty string, which lets the test rows write "" for nothing
    // stored.
    QString storedToken() { return await(tokens->getAuthToken()).value_or(QString()); }
};

// The third field is the client id, which the source passes to the Google kit. Apple below has
// none.
const SocialProviderEntity kGoogle{QStringLiteral("google"), QStringLiteral("Google"), QStringLiteral("cid")};
const SocialProviderEntity kApple{QStringLiteral("apple"), QStringLiteral("Apple"), QString()};

class FakeProvidersUsecase : public GetSocialProvidersUsecase {
public:
    FakeProvidersUsecase()
        : GetSocialProvidersUsecase(nullptr) {}
    // Must be set before the use case is called, because the call dereferences it without a check.
    std::optional<Result<QList<SocialProviderEntity>>> answer;
    QCoro::Task<Result<QList<SocialProviderEntity>>> operator()() override { co_return *answer; }
};

// Answers each sign-in when the test says so.
class HeldSignInUsecase : public SocialSignInUsecase {
public:
    HeldSignInUsecase()
        : SocialSignInUsecase(nullptr) {}
    int calls = 0;
    std::optional<Result<SocialNativeResultEntity>> answer;
    QCoro::Task<Result<SocialNativeResultEntity>> operator()(SocialSignInParams) override {
        ++calls;
        // Waits in short naps instead of blocking, so the event loop keeps running and the test
        // can look at the busy state before it supplies the answer.
        while (!answer) {
            auto nap = QCoro::sleepFor(std::chrono::milliseconds(1));
            co_await std::move(nap);
        }
        Result<SocialNativeResultEntity> out = *answer;
        // One answer serves one call. Without the reset, the next sign-in would finish at once
        // with the old outcome and the test could not observe it as running.
        answer.reset();
        co_return out;
    }
};

// Works like the held sign-in above, but keeps the parameters of each call, so both the number of
// submissions and their contents can be checked.
class HeldCompleteUsecase : public CompleteSocialRegistrationUsecase {
public:
    HeldCompleteUsecase()
        : CompleteSocialRegistrationUsecase(nullptr) {}
    QList<CompleteSocialRegistrationParams> calls;
    std::optional<Result<void>> answer;
    QCoro::Task<Result<void>> operator()(CompleteSocialRegistrationParams params) override {
        calls << params;
        while (!answer) {
            auto nap = QCoro::sleepFor(std::chrono::milliseconds(1));
            co_await std::move(nap);
        }
        // Copied out before the reset, since clearing the optional destroys the stored result.
        Result<void> out = *answer;
        answer.reset();
        co_return out;
    }
};
} // namespace

// Lets the enum be used as a test data column, which stores its values in a `QVariant`.
Q_DECLARE_METATYPE(SocialAuthStatus)

class TestSocialAuth : public QObject {
    Q_OBJECT
private slots:
    void providerList_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("clientIds");
        // Providers the app does not know, here "github", are dropped, and the rest keep the
        // server's order. A missing "client_id" becomes an empty string.
        QTest::newRow("unknown, apple, google")
            << QByteArray(R"({"providers":[{"code":"github","name":"GitHub"},{"code":"apple","name":"Apple"},
                          {"code":"google","name":"Google","client_id":"g-1"}]})")
            << QStringList{"apple", "google"} << QStringList{"", "g-1"};
        // A missing list and a null list both mean no providers, which is a success with an empty
        // list and not an error.
        QTest::newRow("no providers key") << QByteArray("{}") << QStringList() << QStringList();
        QTest::newRow("null providers")
            << QByteArray(R"({"providers":null})") << QStringList() << QStringList();
    }
    void providerList() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, clientIds);
        RepoHarness h;
        h.api->providersReply = QJsonDocument::fromJson(reply).object();
        const Result<QList<SocialProviderEntity>> result = await(h.repo->socialProviders());
        QVERIFY(result.ok());
        QStringList gotCodes, gotIds;
        for (const auto& p : result.value()) {
            // Codes and ids are gathered into two lists, so that one comparison covers count,
            // order and content.
            gotCodes << p.code;
            gotIds << p.clientId;
        }
        QCOMPARE(gotCodes, codes);
        QCOMPARE(gotIds, clientIds);
    }

    void socialReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome"); // "in", "ticket:<t>", or the failure text
        QTest::addColumn<QString>("stored");
        QTest::newRow("registration with a ticket")
            << QByteArray(R"({"registration_required":true,"ticket":"t-1"})") << "ticket:t-1"
            << "";
        // The request for registration outranks the token: the outcome is the ticket, and "tok"
        // must not be stored, or the user would count as signed in before setting a password.
        QTest::newRow("registration with a ticket and a token")
            << QByteArray(R"({"registration_required":true,"ticket":"t-2","token":"tok"})") << "ticket:t-2"
            << "";
        // Without a usable ticket the registration could not be completed later, so an empty one
        // is a failure and not a registration outcome.
        QTest::newRow("registration without a ticket")
            << QByteArray(R"({"registration_required":true,"ticket":""})") << "Unexpected error occurred"
            << "";
        QTest::newRow("a token") << QByteArray(R"({"success":true,"token":"tok-1"})") << "in"
                                 << "tok-1";
        // The token alone decides. A reply without "success" is still a sign-in.
        QTest::newRow("a token, success not consulted") << QByteArray(R"({"token":"tok-2"})") << "in"
                                                        << "tok-2";
        // "success" does not rescue an empty token: this is a failure and nothing is stored.
        QTest::newRow("an empty token")
            << QByteArray(R"({"success":true,"token":""})") << "Unexpected error occurred"
            << "";
        // The token is a number here, so reading the reply fails. The user gets the general
        // message, not the reader's own error.
        QTest::newRow("unreadable") << QByteArray(R"({"success":true,"token":5})")
                                    << "Unexpected error occurred"
                                    << "";
    }
    void socialReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(QString, stored);
        RepoHarness h;
        h.api->nativeReply = QJsonDocument::fromJson(reply).object();
        const Result<SocialNativeResultEntity> result =
            await(h.repo->socialSignIn(QStringLiteral("login"), kGoogle));
        if (outcome == QLatin1String("in")) {
            QVERIFY(result.ok() && std::holds_alternative<SocialLoggedIn>(result.value()));
            // No "user" in the reply: the account is asked of the server with the new token.
            QCOMPARE(h.api->meTokens, QStringList{stored});
        } else if (outcome.startsWith(QLatin1String("ticket:"))) {
            QVERIFY(result.ok());
            // "ticket:" is 7 characters long, so `mid(7)` leaves the ticket itself, such as "t-1".
            QCOMPARE(std::get<SocialRegistrationRequired>(result.value()).ticket, outcome.mid(7));
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(result.failure().message, outcome);
        }
        // Compared for every row, so the ticket and failure rows also prove that no token was left
        // behind.
        QCOMPARE(h.storedToken(), stored);
        // `value(0)` gives an empty object when nothing was sent, so a missing request shows up as
        // a failed comparison and not as an access out of range.
        const QJsonObject sent = h.api->nativeRequests.value(0);
        QCOMPARE(sent.value("provider").toString(), QStringLiteral("google"));
        QCOMPARE(sent.value("mode").toString(), QStringLiteral("login"));
        QCOMPARE(sent.value("name").toString(), QStringLiteral("Ann"));
        QVERIFY(!sent.contains("nonce"));
    }

    // An empty failure text marks the row that is expected to succeed as a cancellation. The mode
    // travels as an int and is cast back in the test.
    void sourceOutcomes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("failure");
        QTest::newRow("cancel") << int(ScriptedSource::Mode::Cancel) << QString();
        QTest::newRow("throw") << int(ScriptedSource::Mode::Throw) << QStringLiteral("Social sign-in failed");
    }
    void sourceOutcomes() {
        QFETCH(int, mode);
        QFETCH(QString, failure);
        RepoHarness h;
        h.source->mode = ScriptedSource::Mode(mode);
        const Result<SocialNativeResultEntity> result =
            await(h.repo->socialSignIn(QStringLiteral("login"), kGoogle));
        if (failure.isEmpty()) {
            // Cancelling is a successful result with its own type, so callers can stay silent
            // instead of showing an error.
            QVERIFY(result.ok() && std::holds_alternative<SocialCancelled>(result.value()));
        } else {
            QVERIFY(!result.ok());
            // The user sees a general text, while the exception's own words are kept in `cause`.
            // There is no status code because no server was involved.
            QCOMPARE(result.failure().message, failure);
            QCOMPARE(result.failure().cause.value_or(QString()), QStringLiteral("kit exploded"));
            QVERIFY(!result.failure().statusCode);
        }
        QVERIFY(h.api->nativeRequests.isEmpty()); // nothing reaches the server
    }

    void unknownProviderAndGoogleKit() {
        auto google = std::make_shared<FakeGoogleSignIn>();
        auto logger = std::make_shared<RecordingLogger>();
        // The dependencies are, in order, the Google kit, the Apple kit, the logger and the
        // callback for the notice where Apple sign-in does not exist.
        SocialSignInSourceImpl source({google, std::make_shared<FakeAppleKit>(), logger, {}});
        try {
            await(source.authenticate({QStringLiteral("github"), QStringLiteral("GitHub"), {}}));
            // Reached only if no exception was thrown. Without it, a source that accepts unknown
            // codes would pass unnoticed.
            QFAIL("an unknown provider must fail");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unknown social provider: github"));
        }
        // Cancelled: a fresh client, signed out first, nothing returned.
        QVERIFY(!await(source.authenticate(kGoogle)));
        // The order is the point: signing out first keeps the kit from silently reusing the
        // previous account.
        QCOMPARE(google->calls, (QStringList{"signOut", "signIn"}));
        QCOMPARE(google->clients.value(0).scopes, QStringList{"email"});
        QCOMPARE(google->clients.value(0).serverClientId, QStringLiteral("cid"));
        // An account without an identity token.
        google->account = GoogleAccount{QString(), QStringLiteral("Ann")};
        try {
            await(source.authenticate(kGoogle));
            QFAIL("a missing identity token must fail");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Google did not return an id_token"));
        }
        QVERIFY(logger->lines.join('\n').contains(QStringLiteral("no identity token")));
        // Two Google attempts so far, so two clients. The unknown provider created none, and the
        // kit's client is not reused between attempts.
        QCOMPARE(google->clients.size(), 2);
        google->account = GoogleAccount{QStringLiteral("gid"), std::nullopt};
        const auto credential = await(source.authenticate(kGoogle));
        QCOMPARE(credential->identityToken, QStringLiteral("gid"));
        // Google credentials carry no nonce, and a missing name stays missing instead of turning
        // into an empty string.
        QVERIFY(!credential->rawNonce && !credential->displayName);
    }

    // The name is joined from the parts that have text. An empty family name counts as missing, so
    // "Ann" gets no trailing space, and with no parts at all the result is `nullopt`.
    void appleNonceAndName_data() {
        QTest::addColumn<std::optional<QString>>("given");
        QTest::addColumn<std::optional<QString>>("family");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("both") << std::optional<QString>("Ann") << std::optional<QString>("Lee")
                              << std::optional<QString>("Ann Lee");
        QTest::newRow("given only") << std::optional<QString>("Ann") << std::optional<QString>()
                                    << std::optional<QString>("Ann");
        QTest::newRow("empty family")
            << std::optional<QString>("Ann") << std::optional<QString>("") << std::optional<QString>("Ann");
        QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>()
                                 << std::optional<QString>();
    }
    void appleNonceAndName() {
        QFETCH(std::optional<QString>, given);
        QFETCH(std::optional<QString>, family);
        QFETCH(std::optional<QString>, name);
        auto apple = std::make_shared<FakeAppleKit>();
        apple->givenName = given;
        apple->familyName = family;
        // The logger is null and the notice callback is empty, so a normal Apple sign-in must work
        // without either.
        SocialSignInSourceImpl source({std::make_shared<FakeGoogleSignIn>(), apple, nullptr, {}});
        // Run twice on the same source so that the nonces of two attempts can be compared.
        const auto first = await(source.authenticate(kApple));
        const auto second = await(source.authenticate(kApple));
        QVERIFY(first && second);
        QCOMPARE(first->displayName, name);
        // The raw nonce is 32 characters from letters, digits, dot, underscore and hyphen. Its
        // SHA-256 digest is 32 bytes, which is 64 lower-case hex digits.
        const QRegularExpression raw(QStringLiteral("^[0-9A-Za-z._-]{32}$"));
        const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
        QVERIFY(raw.match(*first->rawNonce).hasMatch());
        QVERIFY(first->rawNonce != second->rawNonce); // fresh per attempt
        QCOMPARE(apple->requests.size(), 2);
        QVERIFY(hex.match(apple->requests[0].nonce).hasMatch());
        // Apple is given the hash and the server gets the raw value. The server can hash it again
        // and compare it with the nonce inside the identity token, which ties the token to this
        // attempt. Swapping the two would break that comparison.
        QCOMPARE(apple->requests[0].nonce, SocialSignInSourceImpl::sha256Hex(*first->rawNonce));
        QCOMPARE(apple->requests[0].scopes, (QStringList{"email", "fullName"}));
        // The raw value goes to the server, with "name" only when there is one.
        const SocialNativeRequest request{QStringLiteral("apple"), first->identityToken,
                                          QStringLiteral("login"), first->rawNonce, first->displayName};
        QCOMPARE(request.toJson().value("nonce").toString(), *first->rawNonce);
        // With no name the key is left out altogether. An empty string would be a different
        // statement to the server.
        QCOMPARE(request.toJson().contains("name"), name.has_value());
    }

    void appleKitProblems() {
        auto apple = std::make_shared<FakeAppleKit>();
        auto logger = std::make_shared<RecordingLogger>();
        SocialSignInSourceImpl source({std::make_shared<FakeGoogleSignIn>(), apple, logger, {}});
        // The fake is switched between attempts on one source, so an earlier cancellation must not
        // affect the next call.
        apple->behaviour = FakeAppleKit::Behaviour::Cancel;
        QVERIFY(!await(source.authenticate(kApple)));
        apple->behaviour = FakeAppleKit::Behaviour::NoToken;
        // A missing token throws, unlike a cancellation, which returns nothing. The log line
        // checked below tells the two apart for support.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(source.authenticate(kApple)));
        QVERIFY(
            logger->lines.join('\n').contains(QStringLiteral("Apple sign-in returned no identity token")));
        // Where no Apple sign-in exists, the notice says so.
        RepoHarness h;
        // The fourth dependency supplies the text for a computer without Apple sign-in, and the
        // repository must show exactly that text instead of its general failure message.
        auto fromHere = std::make_shared<SocialSignInSourceImpl>(SocialSignInSourceImpl::Dependencies{
            std::make_shared<FakeGoogleSignIn>(), std::make_shared<UnavailableAppleSignIn>(), logger,
            [] { return QStringLiteral("not on this computer"); }});
        AuthRepositoryImpl::Dependencies deps;
        deps.storage = h.tokens;
        deps.api = h.api;
        deps.social = fromHere;
        // A second repository over the storage and API of the harness, but with the real source in
        // place of the scripted one.
        AuthRepositoryImpl repo(std::move(deps));
        const Result<SocialNativeResultEntity> result =
            await(repo.socialSignIn(QStringLiteral("login"), kApple));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, QStringLiteral("not on this computer"));
        QVERIFY(h.api->nativeRequests.isEmpty());
    }

    // Each outcome is produced twice in a row. The report count shows whether a repeat is
    // announced again: 2 for errors, sign-ins and registrations, 0 for a cancellation.
    void holderOutcomes_data() {
        QTest::addColumn<int>("kind"); // 0 failure with message, 1 failure without, 2 cancel, 3 in, 4 ticket
        QTest::addColumn<SocialAuthStatus>("status");
        QTest::addColumn<int>("reports"); // after two identical outcomes
        QTest::addColumn<QString>("message");
        QTest::newRow("failure") << 0 << SocialAuthStatus::Error << 2 << QStringLiteral("No connection");
        // An empty failure message is replaced by the fallback text that the caller passed to
        // `signIn`.
        QTest::newRow("failure without a message")
            << 1 << SocialAuthStatus::Error << 2 << QStringLiteral("Sign-in failed");
        // A cancellation goes back to idle without a report, so the user sees no message for
        // something they chose to do.
        QTest::newRow("cancel") << 2 << SocialAuthStatus::Idle << 0 << QString();
        QTest::newRow("signed in") << 3 << SocialAuthStatus::Authenticated << 2 << QString();
        QTest::newRow("registration") << 4 << SocialAuthStatus::NeedsPassword << 2 << QString();
    }
    void holderOutcomes() {
        QFETCH(int, kind);
        QFETCH(SocialAuthStatus, status);
        QFETCH(int, reports);
        QFETCH(QString, message);
        auto signIn = std::make_shared<HeldSignInUsecase>();
        // Declared before the cubit, because the callback refers to it and locals are destroyed in
        // reverse order.
        QList<SocialAuthState> reported;
        SocialAuthCubit cubit({std::make_shared<FakeProvidersUsecase>(), signIn,
                               [&](const SocialAuthState& s) { reported << s; }});
        // Builds a new result for every attempt, since the fake uses up its answer.
        const auto answer = [kind]() -> Result<SocialNativeResultEntity> {
            switch (kind) {
            case 0:
                return Failure::withMessage(QStringLiteral("No connection"));
            case 1:
                return Failure::withMessage(QString());
            case 2:
                return SocialNativeResultEntity(SocialCancelled{});
            case 3:
                return SocialNativeResultEntity(SocialLoggedIn{});
            default:
                return SocialNativeResultEntity(SocialRegistrationRequired{QStringLiteral("t-9")});
            }
        };
        for (int attempt = 0; attempt < 2; ++attempt) {
            cubit.signIn(QStringLiteral("Sign-in failed"), QStringLiteral("login"), kGoogle);
            // Checked without waiting: the busy provider has to be set before `signIn` returns, or
            // a quick second press could slip through.
            QCOMPARE(cubit.busyProviderCode(), QStringLiteral("google"));
            // A second press while one runs does nothing.
            cubit.signIn(QStringLiteral("other"), QStringLiteral("login"), kApple);
            // One call per attempt although `signIn` was pressed twice. The fake counts at its
            // start, so an accepted second press would already show here.
            QCOMPARE(signIn->calls, attempt + 1);
            signIn->answer = answer();
            QTRY_VERIFY(!cubit.busy());
        }
        QCOMPARE(reported.size(), reports);
        QCOMPARE(cubit.state().status, status);
        // The nonce grows by one with each report. It makes two otherwise equal states differ, so
        // the same error shown twice is still seen as a change. After two failures it is 2, after
        // two cancellations it is still 0.
        QCOMPARE(cubit.state().nonce, reports);
        QCOMPARE(cubit.state().errorMessage, message);
        // The password step needs both the ticket and the provider's display name, so the state
        // has to carry them along with the status.
        if (status == SocialAuthStatus::NeedsPassword) {
            QCOMPARE(cubit.state().ticket.value_or(QString()), QStringLiteral("t-9"));
            QCOMPARE(cubit.state().pendingProviderName.value_or(QString()), QStringLiteral("Google"));
        }
    }

    void holderKeepsLastTicketAndLoadsProviders() {
        auto providers = std::make_shared<FakeProvidersUsecase>();
        auto signIn = std::make_shared<HeldSignInUsecase>();
        SocialAuthCubit cubit({providers, signIn, {}});
        // A failed load is quiet: the list stays empty and the next `load` can still fill it.
        providers->answer = Result<QList<SocialProviderEntity>>(Failure::withMessage(QStringLiteral("down")));
        await(cubit.load());
        QVERIFY(cubit.state().providers.isEmpty());
        providers->answer = Result<QList<SocialProviderEntity>>(QList<SocialProviderEntity>{kApple, kGoogle});
        await(cubit.load());
        QCOMPARE(cubit.providersForView().size(), 2);
        // The view gets plain maps instead of entities, in the same order as the loaded list.
        QCOMPARE(cubit.providersForView()[0].toMap().value("code").toString(), QStringLiteral("apple"));
        // Just the code is passed here, so the list has to be loaded first. The name expected at
        // the end is the one from the loaded Google entry.
        cubit.signInWith(QStringLiteral("x"), QStringLiteral("login"), QStringLiteral("google"));
        signIn->answer = Result<SocialNativeResultEntity>(SocialRegistrationRequired{QStringLiteral("t-1")});
        QTRY_VERIFY(!cubit.busy());
        cubit.signInWith(QStringLiteral("x"), QStringLiteral("login"), QStringLiteral("apple"));
        // The failure belongs to an Apple attempt, so the test would also notice if the pending
        // provider name were overwritten by the newer attempt.
        signIn->answer = Result<SocialNativeResultEntity>(Failure::withMessage(QStringLiteral("boom")));
        QTRY_VERIFY(!cubit.busy());
        // The error does not empty what the registration outcome left.
        QCOMPARE(cubit.state().ticket.value_or(QString()), QStringLiteral("t-1"));
        QCOMPARE(cubit.state().pendingProviderName.value_or(QString()), QStringLiteral("Google"));
    }

    // The rows give the edits in order, because typing into one field can change the error of the
    // other.
    void passwordForm_data() {
        QTest::addColumn<QStringList>("steps"); // "p:<text>" or "c:<text>", in order
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("confirmError");
        QTest::addColumn<bool>("valid");
        const QString complexity = translateError(ValidationError::PasswordComplexity);
        const QString mismatch = translateError(ValidationError::PasswordsDoNotMatch);
        QTest::newRow("good in both") << QStringList{"p:Abcdef1!", "c:Abcdef1!"} << ""
                                      << "" << true;
        // The two entries match, yet both show the complexity error and the form is invalid:
        // agreement alone is not enough.
        QTest::newRow("no upper case")
            << QStringList{"p:abcdef1!", "c:abcdef1!"} << complexity << complexity << false;
        // The confirmation is typed first. "Abcdef1?" then differs from it, and "Abcdef1!" matches
        // again, so a change of password must recheck the confirmation and clear its old error.
        QTest::newRow("confirmation first") << QStringList{"c:Abcdef1!", "p:Abcdef1?", "p:Abcdef1!"} << ""
                                            << "" << true;
        // Both texts are complex enough on their own, so the password shows no error and the
        // mismatch appears at the confirmation.
        QTest::newRow("confirmation first, then another password")
            << QStringList{"c:Abcdef1!", "p:Abcdef1!x"} << "" << mismatch << false;
        // An untouched confirmation shows no error while the password is being typed, though the
        // form stays invalid.
        QTest::newRow("password while the confirmation is empty")
            << QStringList{"p:abc"} << complexity << "" << false;
        // "Ab1!" is both too weak and different from the password. The complexity error comes
        // first, so the mismatch is not shown.
        QTest::newRow("short confirmation")
            << QStringList{"p:Abcdef1!", "c:Ab1!"} << "" << complexity << false;
    }
    void passwordForm() {
        QFETCH(QStringList, steps);
        QFETCH(QString, passwordError);
        QFETCH(QString, confirmError);
        QFETCH(bool, valid);
        SocialPasswordBloc bloc({std::make_shared<HeldCompleteUsecase>(), {}, {}}, QStringLiteral("t"));
        // A new form is invalid but shows no errors, so the user is not met with red fields before
        // typing.
        QVERIFY(bloc.passwordError().isEmpty() && bloc.confirmPasswordError().isEmpty() &&
                !bloc.isFormValid());
        for (const QString& step : steps) {
            if (step.startsWith(QLatin1String("p:")))
                bloc.changePassword(step.mid(2));
            else
                bloc.changeConfirmPassword(step.mid(2));
        }
        QCOMPARE(bloc.passwordError(), passwordError);
        QCOMPARE(bloc.confirmPasswordError(), confirmError);
        QCOMPARE(bloc.isFormValid(), valid);
    }

    void passwordSubmit() {
        auto complete = std::make_shared<HeldCompleteUsecase>();
        QStringList notices;
        int homes = 0;
        // The callbacks are the notice and the move to the home page. They capture locals declared
        // above the bloc, so those outlive it.
        SocialPasswordBloc bloc({complete, [&](const QString& m) { notices << m; }, [&] { ++homes; }},
                                QStringLiteral("ticket-1"));
        bloc.submit(); // an invalid form sends nothing
        QVERIFY(complete->calls.isEmpty());
        bloc.changePassword(QStringLiteral("Abcdef1!"));
        bloc.changeConfirmPassword(QStringLiteral("Abcdef1!"));
        // Two failures with the same text: the notice twice, the form kept.
        for (int i = 0; i < 2; ++i) {
            bloc.submit();
            // Loading is set before `submit` returns, which is what lets the second press below be
            // ignored.
            QVERIFY(bloc.isLoading());
            bloc.submit(); // a second press while loading sends nothing
            // Supplied after the second press, so that the press really falls into the time the
            // first submission is pending.
            complete->answer =
                Result<void>(Failure::withMessage(QStringLiteral("Unexpected error occurred")));
            QTRY_VERIFY(!bloc.isLoading());
        }
        // Five presses so far have sent two requests: the invalid form and the two presses during
        // loading were dropped.
        QCOMPARE(complete->calls.size(), 2);
        QCOMPARE(notices, (QStringList{"Unexpected error occurred", "Unexpected error occurred"}));
        // After a failure the password stays in place and the form stays valid, so the user can
        // simply press again.
        QCOMPARE(bloc.password(), QStringLiteral("Abcdef1!"));
        QVERIFY(bloc.isFormValid());
        bloc.submit();
        complete->answer = Result<void>();
        QTRY_VERIFY(bloc.isCompleted());
        // The move home happens once, for the success. The two failures before it must not have
        // triggered it.
        QCOMPARE(homes, 1);
        // The ticket given to the constructor is sent unchanged, even after failed attempts,
        // together with the password from the form.
        QCOMPARE(complete->calls.last().ticket, QStringLiteral("ticket-1"));
        QCOMPARE(complete->calls.last().password, QStringLiteral("Abcdef1!"));
    }
};

QTEST_MAIN(TestSocialAuth)
#include "tst_social_auth.moc"
