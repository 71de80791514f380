#pragma once

#include "core/platform/apple_sign_in.h"
#include "core/platform/google_sign_in.h"
#include "core/services/app_logger.h"
#include "domain/auth/social_sign_in_source.h"

#include <functional>
#include <memory>

// Runs Google or Apple sign-in through the platform facades. Keeps nothing between attempts.
class SocialSignInSourceImpl : public ISocialSignInSource {
public:
    struct Dependencies {
        std::shared_ptr<IGoogleSignIn> google;
        std::shared_ptr<IAppleSignIn> apple;
        std::shared_ptr<IAppLogger> logger;
        // The notice for a provider this platform has no sign-in for.
        std::function<QString()> unavailableMessage;
    };
    explicit SocialSignInSourceImpl(Dependencies deps)
        : m_deps(std::move(deps)) {}

    QCoro::Task<std::optional<SocialCredential>> authenticate(SocialProviderEntity provider,
                                                              std::shared_ptr<HttpCancelToken> cancel = {}) override;

    static inline const QString kNonceAlphabet =
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-._");
    // 32 characters of the alphabet from the system's secure generator.
    static QString generateNonce();
    static QString sha256Hex(const QString& text);
    // The present, non-empty name parts joined by one blank; nothing when none is left.
    static std::optional<QString> displayNameOf(const std::optional<QString>& given,
                                                const std::optional<QString>& family);

private:
    QCoro::Task<std::optional<SocialCredential>> authenticateGoogle(SocialProviderEntity provider,
                                                                    std::shared_ptr<HttpCancelToken> cancel);
    QCoro::Task<std::optional<SocialCredential>> authenticateApple();

    Dependencies m_deps;
};
