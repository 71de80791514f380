#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// Sign in with Apple: a credential request with scopes and the hash of a nonce. A cancelled request
// throws AppleSignInCancelled; other problems throw other errors.
struct AppleCredentialRequest {
    QStringList scopes; // "email", "fullName"
    QString nonce;      // the SHA-256 of the raw nonce, in hexadecimal
};

struct AppleCredential {
    std::optional<QString> identityToken;
    std::optional<QString> givenName;
    std::optional<QString> familyName;
};

class AppleSignInCancelled : public std::runtime_error {
public:
    AppleSignInCancelled()
        : std::runtime_error("Sign in with Apple was cancelled") {}
};

class IAppleSignIn {
public:
    virtual ~IAppleSignIn() = default;
    // False where the platform has no Apple sign-in; requests then throw.
    virtual bool isAvailable() const = 0;
    virtual QCoro::Task<AppleCredential> requestCredential(AppleCredentialRequest request) = 0;
};
