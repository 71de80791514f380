#pragma once

#include "core/network/http_types.h"
#include "domain/auth/social_entities.h"

#include <QCoroTask>

#include <optional>

// Runs the platform sign-in of a provider. Nothing means the user cancelled (in the platform's
// dialog, or through the cancel token); every other problem is thrown.
class ISocialSignInSource {
public:
    virtual ~ISocialSignInSource() = default;
    virtual QCoro::Task<std::optional<SocialCredential>> authenticate(SocialProviderEntity provider,
                                                                      std::shared_ptr<HttpCancelToken> cancel = {}) = 0;
};

#include <stdexcept>

// The platform has no sign-in for the provider; the message says so to the user.
class SocialSignInUnavailableError : public std::runtime_error {
public:
    explicit SocialSignInUnavailableError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
