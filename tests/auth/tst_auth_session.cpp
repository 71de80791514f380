// The session: sign-in replies, the account that owns the local data, sign-out and the language rule.
#include "async_test.h"
#include "fakes.h"
#include "scripted_http_client.h"

#include "core/error/make_request.h"
#include "core/services/appearance_config_service.h"
#include "core/services/local_storage_service.h"
#include "data/auth/auth_repository_impl.h"
#include "data/profile/profile_repository_impl.h"
#include "domain/auth/is_logged_in_usecase.h"

#include <QtTest>

namespace {
// The base already ends in /api, so the scripted routes carry that prefix in their paths.
const QString kBase = QStringLiteral("https://api.test/api");
// Where the token sits in the fake secure store. Tests use it to inspect or plant a token without
// going through LocalStorageService.
const QString kTokenEntry =
    FakeSecureStore::entryKey(QStringLiteral("kestrine"), QStringLiteral("authToken"));

// Counts the wipes instead of deleting anything, so tests can tell whether sign-in or sign-out
// asked for one.
class CountingReset : public ILocalDataResetService {
public:
    int wipes = 0;
    QStringList* order = nullptr;
    QCoro::Task<void> wipeUserData() override {
        ++wipes;
        if (order)
            order->append(QStringLiteral("wipe"));
        co_return;
    }
};

// Builds a profile reply. With nullopt the language key is left out altogether, while an empty
// string is sent as a present but empty value; languageRule tests both.
QJsonObject profileReply(const std::optional<QString>& language) {
    QJsonObject user{{"id", 1}, {"username", "ann"}, {"email", "ann@example.com"}};
    if (language)
        user.insert("language", *language);
    return {{"success", true}, {"user", user}, {"stats", QJsonObject{}}, {"storage", QJsonObject{}}};
}

// Wires the real repository, token storage, appearance service and account guard over a scripted
// client and in-memory stores. The members are initialized in declaration order, so the secure
// store must come before tokens, and prefs before appearance.
struct Harness {
    std::shared_ptr<ScriptedHttpClient> client = std::make_shared<ScriptedHttpClient>();
    std::shared_ptr<FakeSecureStore> secure = std::make_shared<FakeSecureStore>();
    std::shared_ptr<LocalStorageService> tokens = std::make_shared<LocalStorageService>(secure);
    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<AppearanceConfigServiceImpl> appearance =
        std::make_shared<AppearanceConfigServiceImpl>(prefs);
    std::shared_ptr<CountingReset> reset = std::make_shared<CountingReset>();
    // Raised by the guard's callback, which captures this, so a Harness must stay where it was
    // built: a copy's guard would still count into the original.
    int memoryResets = 0;
    std::shared_ptr<AuthRepositoryImpl> repository;

    // Pass false when the test scripts its own reply for the profile.
    explicit Harness(bool answerProfile = true) {
        // The guard and the repository share one reset object, so its count covers wipes at an
        // account change as well as those at sign-out.
        auto guard = std::make_shared<LocalAccountGuard>(
            prefs, reset, std::vector<std::function<void()>>{[this] { ++memoryResets; }});
        AuthRepositoryImpl::Dependencies deps;
        deps.storage = tokens;
        deps.api = std::make_shared<AuthApi>(client, kBase);
        deps.profile = std::make_shared<ProfileRepositoryImpl>(std::make_shared<ProfileApi>(client, kBase));
        deps.appearance = appearance;
        deps.localData = reset;
        deps.accountGuard = guard;
        repository = std::make_shared<AuthRepositoryImpl>(std::move(deps));
        // A successful sign-in starts the language sync, which asks for the profile. The reply
        // says "en", the same as the app's default, so the sync has nothing to change or send.
        if (answerProfile)
            client->onJson("GET", "/api/auth/me", profileReply(QStringLiteral("en")));
        client->onJson("GET", "/api/profile/activity", QJsonObject{});
        client->onJson("PATCH", "/api/auth/language", QJsonObject{{"success", true}});
    }

    // Runs a sign-in to its end and hands back the result. The password is fixed, because the
    // tests vary just the email.
    Result<bool> signin(const QString& email = QStringLiteral("ann@example.com")) {
        return await(repository->signin({email, QStringLiteral("Secret#1")}));
    }
};
} // namespace

class TestAuthSession : public QObject {
    Q_OBJECT
private slots:
    // The column ok says whether a Result without failure comes back, and signedIn is the value it
    // then holds. A clear refusal is a valid answer of false, while a reply lacking a needed part
    // is a failure.
    void signinReply_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("token") << QJsonObject{{"success", true}, {"token", "t1"}} << true << true;
        QTest::newRow("refused") << QJsonObject{{"success", false}, {"error", "no"}} << true << false;
        QTest::newRow("no token") << QJsonObject{{"success", true}} << false << false;
        QTest::newRow("empty token") << QJsonObject{{"success", true}, {"token", ""}} << false << false;
        QTest::newRow("no success") << QJsonObject{{"token", "t1"}} << false << false;
        // A token alone is not enough: a user object without its texts makes the reply fail, and
        // the checks below require that no token was stored for it.
        QTest::newRow("user without texts")
            << QJsonObject{{"success", true}, {"token", "t1"}, {"user", QJsonObject{}}} << false << false;
    }
    void signinReply() {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, ok);
        QFETCH(bool, signedIn);
        Harness h;
        h.client->onJson("POST", "/api/auth/login", reply);
        const Result<bool> result = h.signin();
        QCOMPARE(result.ok(), ok);
        // The value exists only in a successful result and the message only in a failed one, so
        // each is read on its own side.
        if (ok)
            QCOMPARE(result.value(), signedIn);
        else
            QCOMPARE(result.failure().message, kUnexpectedError);
        // The session is checked in two ways, through the repository and directly in the store, so
        // a token kept in just one place is noticed.
        QCOMPARE(await(h.repository->isLoggedIn()).ok(), signedIn);
        QCOMPARE(h.secure->entries.contains(kTokenEntry), signedIn);
        // Only a real session starts the language sync.
        QCOMPARE(h.client->count("GET", "/api/auth/me"), signedIn ? 1 : 0);
        // The login is the first request, since the language sync can follow only after a token
        // has arrived. Comparing the whole body also rules out extra fields.
        const QJsonObject body = h.client->requests.first().json->toObject();
        QCOMPARE(body, QJsonObject({{"email", "ann@example.com"}, {"password", "Secret#1"}}));
    }

    // The display name travels as "username" with its blanks intact: " Ann " is not trimmed. The
    // returned token is stored just as after a sign-in.
    void signupSendsTheThreeFields() {
        Harness h;
        h.client->onJson("POST", "/api/auth/register", QJsonObject{{"success", true}, {"token", "t2"}});
        const Result<bool> result = await(h.repository->signup(
            {QStringLiteral(" Ann "), QStringLiteral("a@b.cd"), QStringLiteral("Secret#1")}));
        QVERIFY(result.ok() && result.value());
        QCOMPARE(h.client->requests.first().json->toObject(),
                 QJsonObject({{"username", " Ann "}, {"email", "a@b.cd"}, {"password", "Secret#1"}}));
        QCOMPARE(await(h.tokens->getAuthToken()), std::optional<QString>(QStringLiteral("t2")));
    }

    // The text is chosen by the error_code and not by the reply's message: INVALID_CREDENTIALS
    // gives the sentence below, and "x" does not appear. The HTTP status is kept in the failure.
    void refusedSigninIsTheServersMessage() {
        Harness h;
        h.client->onJson("POST", "/api/auth/login",
                         QJsonObject{{"error_code", "INVALID_CREDENTIALS"}, {"message", "x"}}, 401);
        const Result<bool> result = h.signin();
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, QStringLiteral("Incorrect email or password."));
        QCOMPARE(result.failure().statusCode, std::optional<int>(401));
    }

    // The owner is the account recorded before the sign-in. A wipe is due only when one is
    // recorded and differs from the new account.
    void localDataBelongsToOneAccount_data() {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("wipes");
        QTest::newRow("another account") << "old@example.com"
                                         << "ann@example.com" << 1;
        QTest::newRow("same account again") << "ann@example.com"
                                            << "ann@example.com" << 0;
        QTest::newRow("same account other case") << "ann@example.com"
                                                 << " Ann@Example.com" << 0;
        // An empty owner means that no entry is planted. With nothing to compare there is no wipe,
        // but the account is still recorded afterwards.
        QTest::newRow("nothing known") << ""
                                       << "ann@example.com" << 0;
    }
    void localDataBelongsToOneAccount() {
        QFETCH(QString, owner);
        QFETCH(QString, email);
        QFETCH(int, wipes);
        Harness h;
        if (!owner.isEmpty())
            h.prefs->values.insert(LocalAccountGuard::kAccountKey, owner);
        h.client->onJson("POST", "/api/auth/login", QJsonObject{{"success", true}, {"token", "t1"}});
        QVERIFY(h.signin(email).ok());
        QCOMPARE(h.reset->wipes, wipes);
        // State held in memory must go together with the stored data, so both counters have to
        // agree.
        QCOMPARE(h.memoryResets, wipes);
        // The new owner is recorded in its normalized form even when nothing was wiped, ready for
        // the next sign-in to compare with.
        QCOMPARE(h.prefs->getString(LocalAccountGuard::kAccountKey),
                 std::optional<QString>(email.trimmed().toLower()));
    }

    // The email in the reply outranks the typed one. The owner and the typed email are both ann,
    // which alone would give 0 wipes; the reply names bob, so 1 is expected.
    void theReplysAccountDecides() {
        Harness h;
        h.prefs->values.insert(LocalAccountGuard::kAccountKey, QStringLiteral("ann@example.com"));
        h.client->onJson(
            "POST", "/api/auth/login",
            QJsonObject{{"success", true},
                        {"token", "t1"},
                        {"user", QJsonObject{{"email", "bob@example.com"}, {"username", "bob"}}}});
        QVERIFY(h.signin(QStringLiteral("ann@example.com")).ok());
        QCOMPARE(h.reset->wipes, 1);
    }

    // Sign-out tells the server with a request without a body, removes the token and wipes the
    // local data, whichever account owns it.
    void logoutWipesAndSignsOut() {
        Harness h;
        // Set through the same storage object the repository uses, so the repository starts out
        // signed in.
        await(h.tokens->setAuthToken(QStringLiteral("t1")));
        h.client->onJson("POST", "/api/auth/logout", QJsonObject{{"success", true}});
        QVERIFY(await(h.repository->logout()).ok());
        QCOMPARE(h.client->count("POST", "/api/auth/logout"), 1);
        QCOMPARE(h.client->requests.first().json.has_value(), false);
        QVERIFY(!h.secure->entries.contains(kTokenEntry));
        QCOMPARE(h.reset->wipes, 1);
        QVERIFY(!await(h.repository->isLoggedIn()).ok());
    }

    void logoutWithoutNetworkStillSignsOut() {
        Harness h; // no route for /auth/logout: a connection error
        await(h.tokens->setAuthToken(QStringLiteral("t1")));
        // The connection error is not passed on: the result is ok, because the local sign-out does
        // not depend on the server.
        QVERIFY(await(h.repository->logout()).ok());
        QCOMPARE(h.reset->wipes, 1);
        QVERIFY(!await(h.repository->isLoggedIn()).ok());
    }

    void failedSecureDeleteStillSignsOut() {
        Harness h;
        await(h.tokens->setAuthToken(QStringLiteral("t1")));
        // From here on the fake store refuses to delete, so removing the entry cannot be what ends
        // the session.
        h.secure->failRemoves = true;
        QVERIFY(await(h.repository->logout()).ok());
        QCOMPARE(h.reset->wipes, 1);
        QVERIFY(!await(h.repository->isLoggedIn()).ok());
        // The next start reads the store again: it must not find a session there.
        auto restarted = std::make_shared<LocalStorageService>(h.secure);
        // A new service over the same store knows nothing the old one held in memory. Either no
        // entry or an empty one passes, since an empty token counts as signed out.
        const std::optional<QString> stored = await(restarted->getAuthToken());
        QVERIFY(!stored || stored->isEmpty());
    }

    // An entry that exists but is empty is no session. The failure carries an empty message, so
    // there is no text to show.
    void isLoggedInWithEmptyToken() {
        Harness h;
        h.secure->entries.insert(kTokenEntry, QString());
        const Result<void> result = await(h.repository->isLoggedIn());
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, QString());
    }

    // The use case asks the repository: signed out is a failure with an empty message.
    void isLoggedInUsecaseAsksTheRepository_data() {
        QTest::addColumn<QString>("token"); // "<none>": nothing stored
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("no token") << "<none>" << false;
        QTest::newRow("empty token") << "" << false;
        QTest::newRow("token") << "t1" << true;
    }
    void isLoggedInUsecaseAsksTheRepository() {
        QFETCH(QString, token);
        QFETCH(bool, signedIn);
        Harness h;
        if (token != QLatin1String("<none>"))
            h.secure->entries.insert(kTokenEntry, token);
        // The temporary use case lives until the end of the full expression, so it outlasts the
        // call that is awaited.
        const Result<void> result = await(IsLoggedInUsecase(h.repository)());
        QCOMPARE(result.ok(), signedIn);
        if (!signedIn)
            QCOMPARE(result.failure().message, QString());
    }

    // Each row gives the local language, the server's, the one the app must end with and the one
    // sent to the server, where an empty last column means that no PATCH goes out. A language set
    // on the server wins; otherwise the local one is sent.
    void languageRule_data() {
        QTest::addColumn<QString>("local");
        // A QVariant can tell no language at all, when it is invalid, from an empty string. The
        // rule treats both as unset.
        QTest::addColumn<QVariant>("server");
        QTest::addColumn<QString>("appLanguage");
        QTest::addColumn<QString>("sent");
        QTest::newRow("server wins") << "en" << QVariant("de") << "de"
                                     << "";
        QTest::newRow("server has none") << "en" << QVariant() << "en"
                                         << "en";
        QTest::newRow("server empty") << "fr" << QVariant("") << "fr"
                                      << "fr";
        QTest::newRow("equal") << "en" << QVariant("en") << "en"
                               << "";
        // "iw" is the old code for "he", so the two count as equal: the app keeps "iw" and nothing
        // is sent.
        QTest::newRow("deprecated code") << "iw" << QVariant("he") << "iw"
                                         << "";
        // With no language on the server the local one is sent, but in its current form: "iw" goes
        // out as "he" while the app itself stays on "iw".
        QTest::newRow("deprecated code sent canonical") << "iw" << QVariant() << "iw"
                                                        << "he";
    }
    void languageRule() {
        QFETCH(QString, local);
        QFETCH(QVariant, server);
        QFETCH(QString, appLanguage);
        QFETCH(QString, sent);
        Harness h(false);
        // Written after the Harness has built the appearance service, so a service that had cached
        // the language on construction would miss it.
        h.prefs->values.insert(AppearanceConfigServiceImpl::kLocaleKey, local);
        h.client->onJson(
            "GET", "/api/auth/me",
            profileReply(server.isValid() ? std::optional<QString>(server.toString()) : std::nullopt));
        // Connected before the sync so that no signal is missed.
        QSignalSpy changed(h.appearance.get(), &IAppearanceConfigService::changed);
        await(h.repository->syncServerLanguage());
        QCOMPARE(h.appearance->languageCode(), appLanguage);
        // One signal for a real change, as from "en" to "de", and none when the language stays, so
        // listeners do not refresh for nothing.
        QCOMPARE(changed.count(), appLanguage == local ? 0 : 1);
        QCOMPARE(h.client->count("PATCH", "/api/auth/language"), sent.isEmpty() ? 0 : 1);
        // The PATCH follows the profile request, so when there is one it is the last request
        // recorded.
        if (!sent.isEmpty())
            QCOMPARE(h.client->requests.last().json->toObject(), QJsonObject({{"language", sent}}));
    }

    // When the profile cannot be loaded, the server's language is unknown, which is not the same
    // as unset. Nothing is sent, and the app stays on its default "en".
    void languageSyncWithoutProfileDoesNothing() {
        Harness h(false);
        h.client->onJson("GET", "/api/auth/me", QJsonObject{{"error_code", "X"}}, 500);
        await(h.repository->syncServerLanguage());
        QCOMPARE(h.client->count("PATCH", "/api/auth/language"), 0);
        QCOMPARE(h.appearance->languageCode(), QStringLiteral("en"));
    }

    // The test passes when await returns normally despite the scripted 422 and the code went out
    // as given, with no check of "xx" beforehand.
    void pushServerLanguageSwallowsErrors() {
        Harness h;
        h.client->onJson("PATCH", "/api/auth/language", QJsonObject{{"error_code", "LANGUAGE_UNSUPPORTED"}},
                         422);
        await(h.repository->pushServerLanguage(QStringLiteral("xx")));
        QCOMPARE(h.client->requests.last().json->toObject(), QJsonObject({{"language", "xx"}}));
    }

    // The whole body is compared, so a second field, such as the old password, would fail. The
    // empty reply counts as success here, unlike at sign-in, where a missing "success" is a
    // failure.
    void changePasswordSendsOnlyTheNewOne() {
        Harness h;
        h.client->onJson("POST", "/api/auth/change-password", QJsonObject{});
        QVERIFY(await(h.repository->changePassword(QStringLiteral("New#pass1"))).ok());
        QCOMPARE(h.client->requests.last().json->toObject(), QJsonObject({{"password", "New#pass1"}}));
    }
};

// Supplies main and the application object, then runs each private slot as a test, once per row
// where a matching _data slot exists.
QTEST_MAIN(TestAuthSession)
#include "tst_auth_session.moc"
