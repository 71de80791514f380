/*
 * Obtains an identity token from Google or Apple and packs it into one credential form for the
 * repository. The provider code picks the path. On both paths nullopt means that the user backed
 * out, while a missing token or an unavailable provider is thrown, so callers must keep the two
 * apart.
 */
#include "data/auth/social_sign_in_source_impl.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <stdexcept>

QCoro::Task<std::optional<SocialCredential>>
SocialSignInSourceImpl::authenticate(SocialProviderEntity provider, std::shared_ptr<HttpCancelToken> cancel) {
    if (provider.code == QLatin1String("google"))
        co_return co_await authenticateGoogle(std::move(provider), std::move(cancel));
    if (provider.code == QLatin1String("apple"))
        co_return co_await authenticateApple();
    // Thrown instead of returning nullopt, which would pass for a user who cancelled. It surfaces
    // where the task is awaited.
    throw std::logic_error(("Unknown social provider: " + provider.code).toStdString());
}

QCoro::Task<std::optional<SocialCredential>>
SocialSignInSourceImpl::authenticateGoogle(SocialProviderEntity provider, std::shared_ptr<HttpCancelToken> cancel) {
    GoogleSignInOptions options{{QStringLiteral("email")}, provider.clientId};
    // A client of its own for each attempt.
    std::unique_ptr<IGoogleSignInClient> client = m_deps.google->createClient(std::move(options));
    // Drops any account remembered from an earlier attempt, so that the user can choose again.
    co_await client->signOut();
    const std::optional<GoogleAccount> account = co_await client->signIn(std::move(cancel));
    if (!account)
        co_return std::nullopt;
    if (!account->idToken || account->idToken->isEmpty()) {
        if (m_deps.logger)
            m_deps.logger->error(QStringLiteral("Google sign-in returned no identity token"));
        throw std::runtime_error("Google did not return an id_token");
    }
    // This path uses no nonce; the unset value keeps the key out of the request body.
    co_return SocialCredential{*account->idToken, std::nullopt, account->displayName};
}

QCoro::Task<std::optional<SocialCredential>> SocialSignInSourceImpl::authenticateApple() {
    auto apple = m_deps.apple;
    if (!apple || !apple->isAvailable())
        throw SocialSignInUnavailableError(m_deps.unavailableMessage
                                               ? m_deps.unavailableMessage()
                                               : QStringLiteral("Social sign-in failed"));
    // Apple gets only the hash; the server gets the raw value to compare. Never stored or logged.
    const QString rawNonce = generateNonce();
    AppleCredentialRequest request{{QStringLiteral("email"), QStringLiteral("fullName")},
                                   sha256Hex(rawNonce)};
    AppleCredential credential;
    // Only the user's own cancelling becomes nullopt; other errors pass through to the caller.
    try {
        credential = co_await apple->requestCredential(std::move(request));
    } catch (const AppleSignInCancelled&) {
        co_return std::nullopt;
    }
    if (!credential.identityToken || credential.identityToken->isEmpty()) {
        if (m_deps.logger)
            m_deps.logger->error(QStringLiteral("Apple sign-in returned no identity token"));
        throw std::runtime_error("Apple did not return an identity token");
    }
    // The raw nonce travels with the token, because the server needs it to check the hash that
    // Apple was given. The name may be unset.
    co_return SocialCredential{*credential.identityToken, rawNonce,
                               displayNameOf(credential.givenName, credential.familyName)};
}

// Draws 32 characters from the operating system's generator. bounded(n) gives 0 to n - 1, so the
// index stays inside the alphabet.
QString SocialSignInSourceImpl::generateNonce() {
    QString nonce;
    nonce.reserve(32);
    for (int i = 0; i < 32; ++i)
        nonce += kNonceAlphabet.at(int(QRandomGenerator::system()->bounded(quint32(kNonceAlphabet.size()))));
    return nonce;
}

QString SocialSignInSourceImpl::sha256Hex(const QString& text) {
    // The 32-byte digest becomes 64 lower-case hex digits.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<QString> SocialSignInSourceImpl::displayNameOf(const std::optional<QString>& given,
                                                             const std::optional<QString>& family) {
    // Missing or empty parts are skipped, so "Ada" without a family name gives "Ada" with no stray
    // blank. Parts made only of blanks are trimmed away at the end and give nullopt.
    QStringList parts;
    for (const auto& part : {given, family}) {
        if (part && !part->isEmpty())
            parts << *part;
    }
    const QString name = parts.join(QLatin1Char(' ')).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
