/*
 * Plays the authorisation code flow with PKCE for a client that listens on a loopback address. The
 * authorize route either answers at once with the choice a test has scripted or shows a page whose
 * links lead to the decide route. Both ways store a grant under a fresh code and send the browser
 * back with it. The token route then trades that code for an ID token and records the token in the
 * store. StandinOAuthStore, kept in the server's state, links these separate requests.
 */
#include "standin_oauth.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {
// The URL alphabet without padding is what PKCE and JWT both expect. It contains no dot, so the
// parts of a token can be joined with dots and split again.
QByteArray urlSafe(const QByteArray& data) {
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// 24 random bytes give exactly 32 characters, because Base64 turns every 3 bytes into 4.
QString randomCode() {
    QByteArray raw(24, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(urlSafe(raw));
}

bool isLoopback(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("http") &&
           (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost")) &&
           url.port() > 0;
}

StandinReply redirectTo(QUrl target, const QList<QPair<QString, QString>>& items) {
    // Starts from the query the target already has, so the client's own parameters survive the
    // redirect.
    QUrlQuery query(target.query());
    for (const auto& [key, value] : items)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    target.setQuery(query);
    StandinReply reply = StandinReply::empty(302);
    reply.withHeader("Location", target.toEncoded());
    return reply;
}

StandinReply tokenError(const QString& code) {
    return StandinReply::json(QJsonObject{{QStringLiteral("error"), code}}, 400);
}

// Builds the three dot-separated parts that standinIdTokenClaims() takes apart again. The random
// "jti" makes two tokens for the same person differ, so each gets its own entry among the issued
// ones.
QString idTokenFor(const QString& email, const QString& name) {
    const QByteArray header = urlSafe(R"({"alg":"none","typ":"JWT"})");
    const QByteArray payload =
        urlSafe(QJsonDocument(QJsonObject{{QStringLiteral("iss"), QStringLiteral("standin")},
                                          {QStringLiteral("email"), email},
                                          {QStringLiteral("name"), name},
                                          {QStringLiteral("jti"), randomCode()}})
                    .toJson(QJsonDocument::Compact));
    return QString::fromLatin1(header + '.' + payload + '.' + urlSafe("standin-signature"));
}

QString formValue(const QUrlQuery& form, const char* key) {
    return form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}
} // namespace

QString StandinOAuthStore::appleKitToken(const QString& email, const QString& nonceHash) {
    // Both values go in with one arg() call, so a "%2" inside the email is not taken for the
    // second placeholder.
    return QStringLiteral("applekit:%1:%2").arg(email, nonceHash);
}

// Reads the middle part only. Broken Base64 or JSON yields an empty object, hence no email and no
// result, while a missing name merely comes back empty.
std::optional<QPair<QString, QString>> standinIdTokenClaims(const QString& idToken) {
    const QStringList parts = idToken.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const QJsonObject payload =
        QJsonDocument::fromJson(QByteArray::fromBase64(parts.at(1).toLatin1(), QByteArray::Base64UrlEncoding))
            .object();
    const QString email = payload.value(QStringLiteral("email")).toString();
    if (email.isEmpty())
        return std::nullopt;
    return QPair<QString, QString>{email, payload.value(QStringLiteral("name")).toString()};
}

void registerOAuthRoutes(StandinServer& server) {
    StandinServer* s = &server;

    server.route("GET", QStringLiteral("/oauth/authorize"), [s](const StandinRequest& request) {
        auto& store = s->state<StandinOAuthStore>();
        const auto value = [&](const char* key) {
            return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
        };
        const QUrl redirect(value("redirect_uri"));
        // A refusal here is a plain 400 and not a redirect, because the redirect address is itself
        // among the things being checked. The challenge must have 43 characters, the length of a
        // SHA-256 hash in unpadded Base64: 32 bytes need 43 characters and one "=" that is
        // dropped.
        if (value("response_type") != QLatin1String("code") ||
            value("client_id") != StandinOAuthStore::kClientId || !isLoopback(redirect) ||
            value("code_challenge_method") != QLatin1String("S256") || value("code_challenge").size() != 43 ||
            value("state").isEmpty())
            return StandinReply::bytes("invalid authorisation request", "text/plain", 400);
        const QString state = value("state");
        if (!store.choice) {
            // A real browser: the user picks.
            QUrlQuery accept = request.query;
            // The two links differ only in this item. "Continue" carries an email in "as";
            // "Cancel" passes the query on unchanged, and the decide route reads the missing email
            // as a refusal. The rest of the query has to travel along because nothing is stored
            // before the choice is made.
            accept.addQueryItem(QStringLiteral("as"), QStringLiteral("demo@quillane.test"));
            const QByteArray html = "<!doctype html><html><body "
                                    "style=\"font-family:sans-serif;text-align:center;margin-top:4em\">"
                                    "<p><a href=\"/oauth/decide?" +
                                    accept.toString(QUrl::FullyEncoded).toUtf8() +
                                    "\">Continue as demo@quillane.test</a></p><p><a href=\"/oauth/decide?" +
                                    request.query.toString(QUrl::FullyEncoded).toUtf8() +
                                    "\">Cancel</a></p></body></html>";
            return StandinReply::bytes(html, "text/html; charset=utf-8");
        }
        if (store.choice->deny)
            return redirectTo(redirect, {{QStringLiteral("error"), QStringLiteral("access_denied")},
                                         {QStringLiteral("state"), state}});
        const QString code = randomCode();
        // The grant keeps what the token request must match, the redirect address and the
        // challenge, together with the person the token will name.
        store.codes.insert(
            code, {redirect.toString(), value("code_challenge"), store.choice->email, store.choice->name});
        return redirectTo(redirect, {{QStringLiteral("code"), code}, {QStringLiteral("state"), state}});
    });

    // The choice made on the page above.
    server.route("GET", QStringLiteral("/oauth/decide"), [s](const StandinRequest& request) {
        auto& store = s->state<StandinOAuthStore>();
        const auto value = [&](const char* key) {
            return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
        };
        const QUrl redirect(value("redirect_uri"));
        // The link arrives as a request of its own, so the address and the client are checked
        // again before anything is sent there.
        if (!isLoopback(redirect) || value("client_id") != StandinOAuthStore::kClientId)
            return StandinReply::bytes("invalid authorisation request", "text/plain", 400);
        const QString email = value("as");
        if (email.isEmpty())
            return redirectTo(redirect, {{QStringLiteral("error"), QStringLiteral("access_denied")},
                                         {QStringLiteral("state"), value("state")}});
        const QString code = randomCode();
        store.codes.insert(code,
                           {redirect.toString(), value("code_challenge"), email, QStringLiteral("Demo")});
        return redirectTo(redirect,
                          {{QStringLiteral("code"), code}, {QStringLiteral("state"), value("state")}});
    });

    server.route("POST", QStringLiteral("/oauth/token"), [s](const StandinRequest& request) {
        auto& store = s->state<StandinOAuthStore>();
        const QUrlQuery form(QString::fromUtf8(request.body));
        if (formValue(form, "grant_type") != QLatin1String("authorization_code"))
            return tokenError(QStringLiteral("unsupported_grant_type"));
        const QString code = formValue(form, "code");
        const auto it = store.codes.constFind(code);
        if (it == store.codes.constEnd())
            return tokenError(QStringLiteral("invalid_grant"));
        // Copied, because removing the entry on the next line invalidates the iterator.
        const StandinOAuthStore::Grant grant = it.value();
        store.codes.remove(code); // once only, whatever follows
        const QString verifier = formValue(form, "code_verifier");
        // The client sent only the hash at the start and now shows the verifier. Hashing it the
        // same way must give the stored text exactly, so the encoding here has to stay unpadded
        // and URL-safe.
        const QByteArray challenge =
            urlSafe(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
        // The redirect address is compared as text, so the client has to repeat it just as it was
        // stored. A mismatch gets the same "invalid_grant" as an unknown code, and the client must
        // start over with a new code.
        if (formValue(form, "redirect_uri") != grant.redirectUri ||
            QString::fromLatin1(challenge) != grant.challenge ||
            formValue(form, "client_id") != StandinOAuthStore::kClientId)
            return tokenError(QStringLiteral("invalid_grant"));
        const QString idToken = idTokenFor(grant.email, grant.name);
        // Recorded before the reply goes out, so the token is already known to the store when the
        // client first presents it.
        store.issuedIdTokens.insert(idToken);
        return StandinReply::json(QJsonObject{{QStringLiteral("id_token"), idToken},
                                              {QStringLiteral("token_type"), QStringLiteral("Bearer")}});
    });
}
