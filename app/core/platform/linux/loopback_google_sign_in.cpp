/*
 * Signs a user in with Google through the system browser. signIn starts a
 * LoopbackRedirectListener, opens the authorization address that names its port, waits for the
 * code the browser brings back, and exchanges it for an identity token. The steps share one
 * verifier, client id and redirect address, so their order is fixed. A cancel ends whichever wait
 * is running and gives nothing; failures to listen, open the browser or exchange the code are
 * thrown.
 */
#include "core/platform/linux/loopback_google_sign_in.h"

#include "build_config.h"
#include "core/platform/linux/loopback_redirect_listener.h"

#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <stdexcept>

namespace {
// Hands the token what cancelling does for as long as the hook lives.
class CancelHook {
public:
    CancelHook(std::shared_ptr<HttpCancelToken> token, std::function<void()> onCancel)
        : m_token(std::move(token)) {
        if (m_token)
            m_token->setOnCancel(std::move(onCancel));
    }
    // The token can outlive the attempt, so its callback is emptied here. Hooks are declared after
    // the objects they act on and are therefore destroyed before them.
    ~CancelHook() {
        if (m_token)
            m_token->setOnCancel({});
    }
    CancelHook(const CancelHook&) = delete;
    CancelHook& operator=(const CancelHook&) = delete;

private:
    std::shared_ptr<HttpCancelToken> m_token;
};

QString settingOf(const char* name, const char* built) {
#if QUILLANE_BASE_URL_OVERRIDE
    const QByteArray fromEnvironment = qgetenv(name);
    // An unset and an empty variable look alike here, so both keep the built-in value and a
    // setting cannot be blanked from the environment.
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
#else
    Q_UNUSED(name)
#endif
    return QString::fromUtf8(built);
}

class LoopbackGoogleClient : public IGoogleSignInClient {
public:
    LoopbackGoogleClient(std::shared_ptr<IUrlOpener> opener, LoopbackGoogleSettings settings,
                         std::shared_ptr<ITimerScheduler> timers, GoogleSignInOptions options)
        : m_opener(std::move(opener))
        , m_settings(std::move(settings))
        , m_timers(std::move(timers))
        , m_options(std::move(options)) {}

    // Nothing to forget on this desktop: every attempt asks the browser for the account again.
    QCoro::Task<void> signOut() override { co_return; }

    QCoro::Task<std::optional<GoogleAccount>> signIn(std::shared_ptr<HttpCancelToken> cancel) override {
        // One id serves both requests: the token exchange has to name the client the code was
        // issued to.
        const QString clientId =
            m_settings.desktopClientId.isEmpty() ? m_options.serverClientId : m_settings.desktopClientId;
        const QString state = LoopbackGoogleSignIn::randomUrlSafe(32);
        // PKCE accepts verifiers of 43 to 128 characters; 48 bytes are 384 bits, or 64 characters
        // of six bits.
        const QString verifier = LoopbackGoogleSignIn::randomUrlSafe(48); // 64 characters
        const QString pageText = m_settings.returnPageText ? m_settings.returnPageText() : QString();

        // Checked first, so an attempt cancelled early opens neither a port nor the browser.
        if (cancel && cancel->isCancelled())
            co_return std::nullopt;
        LoopbackRedirectListener listener(state, pageText, m_timers, m_settings.timeoutMs);
        if (!listener.listen())
            throw std::runtime_error("Could not listen for the browser's answer on 127.0.0.1");
        // Cancelling closes the listener at once; the token forgets this attempt when it ends.
        const CancelHook hook(cancel, [guard = QPointer<LoopbackRedirectListener>(&listener)] {
            if (guard)
                guard->cancel();
        });
        // The port is known only after listen() has succeeded. The token exchange must repeat this
        // address exactly, so both requests take it from here.
        const QString redirectUri = QStringLiteral("http://127.0.0.1:%1/").arg(listener.port());

        QStringList scopes = m_options.scopes;
        for (const char* standard : {"openid", "email", "profile"}) {
            // Adds only what is absent: a request for "email" alone becomes "email openid
            // profile". Without openid there is no identity token, and profile is what brings the
            // name claim.
            if (!scopes.contains(QLatin1String(standard)))
                scopes << QLatin1String(standard);
        }
        QUrl address = m_settings.authorizationUrl;
        QUrlQuery query(address.query());
        query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
        query.addQueryItem(QStringLiteral("client_id"), clientId);
        query.addQueryItem(QStringLiteral("redirect_uri"), redirectUri);
        query.addQueryItem(QStringLiteral("scope"), scopes.join(QLatin1Char(' ')));
        query.addQueryItem(QStringLiteral("state"), state);
        // Only the hash travels through the browser; the verifier follows in the token request,
        // where the server compares the two.
        query.addQueryItem(QStringLiteral("code_challenge"), LoopbackGoogleSignIn::s256Challenge(verifier));
        query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("select_account"));
        address.setQuery(query);
        if (!m_opener || !m_opener->open(address))
            throw std::runtime_error("Could not open the browser for the Google sign-in");

        const LoopbackRedirectListener::Answer answer = co_await listener.wait();
        switch (answer.outcome) {
        // A denial, a timeout and a cancel look the same to the caller: no account and no
        // exception.
        case LoopbackRedirectListener::Outcome::Denied:
        case LoopbackRedirectListener::Outcome::TimedOut:
        case LoopbackRedirectListener::Outcome::Cancelled:
        case LoopbackRedirectListener::Outcome::Pending:
            co_return std::nullopt;
        case LoopbackRedirectListener::Outcome::Error:
            throw std::runtime_error("Google refused the sign-in: " + answer.error.toStdString());
        case LoopbackRedirectListener::Outcome::Code:
            break;
        }

        QUrlQuery form;
        form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
        form.addQueryItem(QStringLiteral("code"), answer.code);
        form.addQueryItem(QStringLiteral("redirect_uri"), redirectUri);
        form.addQueryItem(QStringLiteral("client_id"), clientId);
        form.addQueryItem(QStringLiteral("code_verifier"), verifier);
        if (!m_settings.clientSecret.isEmpty())
            form.addQueryItem(QStringLiteral("client_secret"), m_settings.clientSecret);
        QNetworkRequest request(m_settings.tokenUrl);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        request.setTransferTimeout(30000);
        // A client of its own: no session token, no request log.
        QNetworkAccessManager network;
        const QByteArray body = form.toString(QUrl::FullyEncoded).toUtf8();
        QNetworkReply* reply = network.post(request, body);
        // Aborting finishes the reply, which resumes the wait below; the weak pointer covers a
        // cancel that comes after the reply is gone.
        const CancelHook abortHook(cancel, [guard = QPointer<QNetworkReply>(reply)] {
            if (guard)
                guard->abort();
        });
        // Has no limit of its own: a stalled exchange is aborted by the request's 30-second
        // transfer timeout, which ends this wait too.
        auto finished = qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
        co_await std::move(finished);
        // Comes before the error checks, because an aborted reply carries an error that would
        // otherwise be thrown as a failed exchange.
        if (cancel && cancel->isCancelled()) {
            reply->deleteLater();
            co_return std::nullopt;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray content = reply->readAll();
        const QNetworkReply::NetworkError error = reply->error();
        reply->deleteLater();
        // Without an HTTP response the status attribute is absent and reads as 0. Qt also sets an
        // error for a 400 answer, so the status decides: 0 reports an unreachable server, 400 goes
        // on to the next check.
        if (error != QNetworkReply::NoError && status == 0)
            throw std::runtime_error("The Google token exchange failed to reach the server");
        if (status < 200 || status > 299)
            throw std::runtime_error("Google refused the token exchange with status " +
                                     std::to_string(status));
        // A body that is not a JSON object reads as an empty one, so the account then comes back
        // without a token and no exception is thrown; callers have to check idToken.
        const QJsonObject json = QJsonDocument::fromJson(content).object();
        GoogleAccount account;
        const QString idToken = json.value(QStringLiteral("id_token")).toString();
        if (!idToken.isEmpty()) {
            account.idToken = idToken;
            account.displayName = LoopbackGoogleSignIn::nameClaim(idToken);
        }
        co_return account;
    }

private:
    std::shared_ptr<IUrlOpener> m_opener;
    LoopbackGoogleSettings m_settings;
    std::shared_ptr<ITimerScheduler> m_timers;
    GoogleSignInOptions m_options;
};
} // namespace

LoopbackGoogleSettings LoopbackGoogleSettings::fromBuild() {
    LoopbackGoogleSettings settings;
    settings.authorizationUrl = QUrl(settingOf("QUILLANE_GOOGLE_AUTH_URL", QUILLANE_GOOGLE_AUTH_URL));
    settings.tokenUrl = QUrl(settingOf("QUILLANE_GOOGLE_TOKEN_URL", QUILLANE_GOOGLE_TOKEN_URL));
    settings.desktopClientId =
        settingOf("QUILLANE_GOOGLE_DESKTOP_CLIENT_ID", QUILLANE_GOOGLE_DESKTOP_CLIENT_ID);
    settings.clientSecret =
        settingOf("QUILLANE_GOOGLE_DESKTOP_CLIENT_SECRET", QUILLANE_GOOGLE_DESKTOP_CLIENT_SECRET);
    return settings;
}

// A null scheduler is replaced by the shared one here, because the listener uses its scheduler
// without a check. A null opener is accepted and makes signIn throw.
LoopbackGoogleSignIn::LoopbackGoogleSignIn(std::shared_ptr<IUrlOpener> opener,
                                           LoopbackGoogleSettings settings,
                                           std::shared_ptr<ITimerScheduler> timers)
    : m_opener(std::move(opener))
    , m_settings(std::move(settings))
    , m_timers(timers ? std::move(timers) : QtTimerScheduler::shared()) {}

std::unique_ptr<IGoogleSignInClient> LoopbackGoogleSignIn::createClient(GoogleSignInOptions options) {
    return std::make_unique<LoopbackGoogleClient>(m_opener, m_settings, m_timers, std::move(options));
}

// Draws each byte from the system's secure generator; bounded(256) yields 0 to 255. The text is
// longer than the count: three bytes give four characters.
QString LoopbackGoogleSignIn::randomUrlSafe(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Hashes the verifier's characters, not the random bytes behind them, as PKCE requires; the
// 32-byte digest gives 43 characters.
QString LoopbackGoogleSignIn::s256Challenge(const QString& verifier) {
    const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Decodes the middle of the token's three dot-separated parts. Broken base64 or JSON ends as an
// empty name, which, like a name of spaces alone, gives nothing.
std::optional<QString> LoopbackGoogleSignIn::nameClaim(const QString& idToken) {
    const QStringList parts = idToken.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const QByteArray payload = QByteArray::fromBase64(parts.at(1).toLatin1(), QByteArray::Base64UrlEncoding);
    const QString name =
        QJsonDocument::fromJson(payload).object().value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
