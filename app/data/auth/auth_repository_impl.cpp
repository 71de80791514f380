/*
 * Runs the session of the app: signing in by password or social provider, registering, signing
 * out, and keeping the language in step with the server. Each way in ends in persistLogin, which
 * first claims the local data for the account, then stores the token, then starts the work that
 * needs it. Sign-out goes the other way: server calls first, while the token is still stored, then
 * the token, then the local data. Most server calls are wrapped in makeRequest, which gives the
 * caller a Result.
 */
#include "data/auth/auth_repository_impl.h"

#include "core/error/make_request.h"
#include "l10n/language_code.h"

#include <stdexcept>

namespace {
// A reply that claims success must carry a session; anything else is not a sign-in.
[[noreturn]] void missingToken(const char* what) {
    throw std::runtime_error(what);
}

// Empty counts as missing. This matters beyond replies: logout may leave an empty text in the
// store, and isLoggedIn must read that as signed out.
bool hasToken(const std::optional<QString>& token) {
    return token && !token->isEmpty();
}
} // namespace

void AuthRepositoryImpl::log(const QString& message) const {
    if (m_deps.logger)
        m_deps.logger->warning(message);
}

QCoro::Task<Result<bool>> AuthRepositoryImpl::signin(SigninRequestEntity request) {
    // The captures live in the function object, not in the coroutine frame, so that object has to
    // stay alive until the task completes. The repository is captured as a plain pointer and must
    // outlive the call too.
    std::function<QCoro::Task<bool>()> call = [this, request]() -> QCoro::Task<bool> {
        SigninRequest body{request.email, request.password};
        const SigninResponse reply = co_await m_deps.api->login(std::move(body));
        // A refusal is an ordinary value, false, and not a failed Result.
        if (!reply.success)
            co_return false;
        if (!hasToken(reply.token))
            missingToken("sign-in success without a token");
        // The account the server signed in, else the address as typed.
        QString account = request.email;
        if (reply.user)
            account = reply.user->email;
        QString token = *reply.token;
        co_await persistLogin(std::move(token), std::move(account));
        co_return true;
    };
    co_return co_await makeRequest<bool>(std::move(call));
}

QCoro::Task<Result<bool>> AuthRepositoryImpl::signup(SignupRequestEntity request) {
    std::function<QCoro::Task<bool>()> call = [this, request]() -> QCoro::Task<bool> {
        SignupRequest body{request.displayName, request.email, request.password};
        const SignupResponse reply = co_await m_deps.api->signup(std::move(body));
        if (!reply.success)
            co_return false;
        if (!hasToken(reply.token))
            missingToken("registration success without a token");
        QString token = *reply.token;
        // A registration reply carries no user, so the address as typed names the account.
        QString account = request.email;
        co_await persistLogin(std::move(token), std::move(account));
        co_return true;
    };
    co_return co_await makeRequest<bool>(std::move(call));
}

QCoro::Task<void> AuthRepositoryImpl::persistLogin(QString token, QString email) {
    // Another account's queue and caches must be gone before its requests carry the new token.
    auto guard = m_deps.accountGuard;
    if (guard)
        co_await guard->claimFor(email);
    auto storage = m_deps.storage;
    const bool stored = co_await storage->setAuthToken(token);
    if (!stored)
        log(QStringLiteral("The session token could not be written to the secure store"));
    // Both calls below follow the token write because they talk to the server as the new account.
    // They are not awaited, so a slow server does not hold up the sign-in; a QCoro task keeps
    // running after its handle is dropped.
    syncServerLanguage(); // runs on; never fails
    if (auto push = m_deps.push)
        push->registerCurrentDevice(); // runs on; never fails
}

QCoro::Task<Result<QList<SocialProviderEntity>>> AuthRepositoryImpl::socialProviders() {
    auto api = m_deps.api;
    std::function<QCoro::Task<QList<SocialProviderEntity>>()> call =
        [api]() -> QCoro::Task<QList<SocialProviderEntity>> {
        const SocialProvidersResponse reply = co_await api->socialProviders();
        QList<SocialProviderEntity> providers;
        for (const SocialProviderModel& model : reply.providers) {
            // Other codes are left out because the sign-in source throws for them: a list of
            // google, another code and apple comes out with two entries.
            if (model.code == QLatin1String("google") || model.code == QLatin1String("apple"))
                providers.append({model.code, model.name, model.clientId});
        }
        co_return providers;
    };
    co_return co_await makeRequest<QList<SocialProviderEntity>>(std::move(call));
}

// A blank address in the reply counts as none. The token is handed over explicitly because it is
// not stored yet at this point.
QCoro::Task<QString> AuthRepositoryImpl::socialAccount(std::optional<UserModel> user, QString token) {
    if (user && !user->email.trimmed().isEmpty())
        co_return QString(user->email);
    auto api = m_deps.api;
    co_return co_await api->accountEmail(std::move(token));
}

// Works in two steps: the provider's own dialog yields a credential, then the server exchanges it
// for a token or a registration ticket. Giving up is reported as the value SocialCancelled, never
// as a failure.
QCoro::Task<Result<SocialNativeResultEntity>> AuthRepositoryImpl::socialSignIn(QString mode,
                                                                              SocialProviderEntity provider,
                                                                              std::shared_ptr<HttpCancelToken> cancel) {
    // Copies the pointer, so the check stays valid across every wait. Without a cancel token it is
    // false throughout.
    const auto cancelled = [cancel] { return cancel && cancel->isCancelled(); };
    auto source = m_deps.social;
    std::optional<SocialCredential> credential;
    // The provider step stays outside makeRequest so that its errors get their own texts. The
    // specific type is caught first to keep its message; other errors show a general one, with the
    // detail in cause where there is one.
    try {
        credential = co_await source->authenticate(provider, cancel);
    } catch (const SocialSignInUnavailableError& error) {
        co_return Result<SocialNativeResultEntity>(Failure::withMessage(error.message()));
    } catch (const std::exception& error) {
        Failure failure = Failure::withMessage(QStringLiteral("Social sign-in failed"));
        failure.cause = QString::fromUtf8(error.what());
        co_return Result<SocialNativeResultEntity>(std::move(failure));
    } catch (...) {
        co_return Result<SocialNativeResultEntity>(Failure::withMessage(QStringLiteral("Social sign-in failed")));
    }
    if (!credential || cancelled())
        co_return Result<SocialNativeResultEntity>(SocialNativeResultEntity(SocialCancelled{}));

    std::function<QCoro::Task<SocialNativeResultEntity>()> call =
        [this, mode, provider, credential, cancelled]() -> QCoro::Task<SocialNativeResultEntity> {
        SocialNativeRequest body{provider.code, credential->identityToken, mode, credential->rawNonce,
                                 credential->displayName};
        const SocialNativeResponse reply = co_await m_deps.api->socialNative(std::move(body));
        // Tested before the token, since a reply that asks for registration need not carry one.
        if (reply.registrationRequired) {
            if (!hasToken(reply.ticket))
                missingToken("registration_required without a ticket");
            co_return SocialNativeResultEntity(SocialRegistrationRequired{*reply.ticket});
        }
        if (!hasToken(reply.token))
            missingToken("social/native success without a token");
        QString token = *reply.token;
        QString account = co_await socialAccount(reply.user, token);
        // An attempt given up meanwhile signs no one in: its screen is gone or started another.
        if (cancelled())
            co_return SocialNativeResultEntity(SocialCancelled{});
        // The last check for cancelling is behind us: once this starts, the sign-in is carried
        // through.
        co_await persistLogin(std::move(token), std::move(account));
        co_return SocialNativeResultEntity(SocialLoggedIn{});
    };
    co_return co_await makeRequest<SocialNativeResultEntity>(std::move(call));
}

QCoro::Task<Result<void>> AuthRepositoryImpl::socialRegisterComplete(QString password, QString ticket) {
    std::function<QCoro::Task<void>()> call = [this, password, ticket]() -> QCoro::Task<void> {
        // The body takes the ticket first, while this method takes the password first. Both are
        // QString, so a mix-up would compile.
        SocialRegisterCompleteRequest body{ticket, password};
        const SigninResponse reply = co_await m_deps.api->socialRegisterComplete(std::move(body));
        // There is no false to return here as in signin, so a refusal is thrown as well.
        if (!reply.success || !hasToken(reply.token))
            missingToken("register/complete success without a token");
        QString token = *reply.token;
        QString account = co_await socialAccount(reply.user, token);
        co_await persistLogin(std::move(token), std::move(account));
    };
    co_return co_await makeRequest<void>(std::move(call));
}

QCoro::Task<Result<void>> AuthRepositoryImpl::changePassword(QString newPassword) {
    std::function<QCoro::Task<void>()> call = [this, newPassword]() -> QCoro::Task<void> {
        co_await m_deps.api->changePassword(newPassword);
    };
    co_return co_await makeRequest<void>(std::move(call));
}

QCoro::Task<Result<void>> AuthRepositoryImpl::logout() {
    // Held until the release near the end, so that requests refused during the sign-out are not
    // taken for an expired session.
    if (m_deps.expiry)
        m_deps.expiry->suppress();
    // Withdrawn while the session token still authorises it; its failures are only logged.
    if (auto push = m_deps.push) {
        try {
            co_await push->unregisterCurrentDevice();
        } catch (...) {
            log(QStringLiteral("Push unregister failed: ") + describeException(std::current_exception()));
        }
    }
    // Must come before the token is removed, because the server ends the session that the token
    // names.
    auto api = m_deps.api;
    std::function<QCoro::Task<void>()> call = [api]() -> QCoro::Task<void> { co_await api->logout(); };
    const Result<void> sent = co_await makeRequest<void>(std::move(call));
    (void)sent; // signing out goes on without the server

    auto storage = m_deps.storage;
    const Result<void> removed = co_await storage->removeAuthToken();
    if (!removed.ok()) {
        // The secure store kept the entry: overwrite it, so that the next start is signed out too.
        log(QStringLiteral("The session token could not be deleted; overwriting it"));
        QString empty;
        // An empty entry works as signed out because hasToken rejects it.
        const bool cleared = co_await storage->setAuthToken(std::move(empty));
        if (!cleared)
            log(QStringLiteral("The session token could not be overwritten"));
    }

    auto localData = m_deps.localData;
    if (localData)
        co_await localData->wipeUserData();
    // Released only after the wipe, so refusals that arrive while it runs are still ignored.
    if (auto expiry = m_deps.expiry)
        expiry->release();
    co_return Result<void>();
}

// Looks only at the stored entry and asks no server, so a token the server has since ended still
// counts as logged in.
QCoro::Task<Result<void>> AuthRepositoryImpl::isLoggedIn() {
    auto storage = m_deps.storage;
    const std::optional<QString> token = co_await storage->getAuthToken();
    if (!hasToken(token))
        co_return Result<void>(Failure::withMessage(QString()));
    co_return Result<void>();
}

QCoro::Task<void> AuthRepositoryImpl::syncServerLanguage() {
    // Copied into locals so that nothing after the first wait touches the repository; persistLogin
    // starts this without waiting for it.
    auto appearance = m_deps.appearance;
    auto profile = m_deps.profile;
    auto api = m_deps.api;
    if (!appearance || !profile)
        co_return;
    try {
        const QString local = LanguageCode::canonical(appearance->languageCode());
        const Result<ProfileEntity> me = co_await profile->getProfile();
        if (!me.ok())
            co_return;
        const std::optional<QString> server = me.value().language;
        // The server's language wins. With "en" here and "de" there, the app switches to "de";
        // with none there, "en" is sent up.
        if (server && !server->isEmpty()) {
            if (*server != local)
                (void)appearance->setLanguageCode(*server);
            co_return;
        }
        co_await api->setLanguage(local);
    } catch (...) {
        // The language stays as it is; nothing is reported.
    }
}

// Best effort: a failure is swallowed and the caller is not told.
QCoro::Task<void> AuthRepositoryImpl::pushServerLanguage(QString languageCode) {
    auto api = m_deps.api;
    try {
        co_await api->setLanguage(languageCode);
    } catch (...) {
    }
}
