#pragma once

#include "core/error/result.h"
#include "core/network/http_types.h"
#include "domain/auth/auth_entities.h"
#include "domain/auth/social_entities.h"

#include <QCoroTask>
#include <QList>

#include <memory>

// The account session: the session token lives in the token store; signing in and out goes through here.
class IAuthRepository {
public:
    virtual ~IAuthRepository() = default;
    // true when signed in; false when the server did not accept the request.
    virtual QCoro::Task<Result<bool>> signin(SigninRequestEntity request) = 0;
    virtual QCoro::Task<Result<bool>> signup(SignupRequestEntity request) = 0;
    // The offered "google" and "apple" providers, in the server's order.
    virtual QCoro::Task<Result<QList<SocialProviderEntity>>> socialProviders() = 0;
    // The platform sign-in, then the server's answer; a token is stored before this returns. An
    // attempt cancelled through the token, at any step, stores nothing and answers cancelled.
    virtual QCoro::Task<Result<SocialNativeResultEntity>> socialSignIn(QString mode, SocialProviderEntity provider,
                                                                       std::shared_ptr<HttpCancelToken> cancel = {}) = 0;
    virtual QCoro::Task<Result<void>> socialRegisterComplete(QString password, QString ticket) = 0;
    virtual QCoro::Task<Result<void>> changePassword(QString newPassword) = 0;
    // Always succeeds: the session and the local data are gone afterwards.
    virtual QCoro::Task<Result<void>> logout() = 0;
    // Success with a non-empty stored token; a failure with an empty message otherwise.
    virtual QCoro::Task<Result<void>> isLoggedIn() = 0;
    // Never fails; completes when the language change or the request has completed.
    virtual QCoro::Task<void> syncServerLanguage() = 0;
    virtual QCoro::Task<void> pushServerLanguage(QString languageCode) = 0;
};
