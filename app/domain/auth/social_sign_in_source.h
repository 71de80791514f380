#pragma once

#include "domain/auth/social_entities.h"

#include <QCoroTask>

#include <optional>

// Runs the platform sign-in of a provider. Nothing means the user cancelled; every other problem
// is thrown.
class ISocialSignInSource {
public:
    virtual ~ISocialSignInSource() = default;
    virtual QCoro::Task<std::optional<SocialCredential>> authenticate(SocialProviderEntity provider) = 0;
};

#include <stdexcept>

// The platform has no sign-in for the provider; the message says so to the user.
class SocialSignInUnavailableError : public std::runtime_error {
public:
    explicit SocialSignInUnavailableError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
