#pragma once

#include <QString>

#include <optional>
#include <variant>

// One sign-in provider the server offers ("google" or "apple").
struct SocialProviderEntity {
    QString code;
    QString name;
    QString clientId; // "" when the server sent none
    bool operator==(const SocialProviderEntity&) const = default;
};

// What a native sign-in gives: the identity token the server verifies, for Apple also the raw nonce.
struct SocialCredential {
    QString identityToken;
    std::optional<QString> rawNonce;
    std::optional<QString> displayName;
};

struct SocialLoggedIn {};
struct SocialRegistrationRequired {
    QString ticket;
};
struct SocialCancelled {};

// The outcome of a social sign-in: signed in (token stored), a registration to complete, or cancelled.
using SocialNativeResultEntity = std::variant<SocialLoggedIn, SocialRegistrationRequired, SocialCancelled>;
