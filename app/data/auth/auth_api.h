#pragma once

#include "core/network/api_base.h"
#include "data/auth/auth_models.h"

#include <QCoroTask>

// The typed client of the "/auth" endpoints of the session. Throws TransportError and DecodeError.
class AuthApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~AuthApi() = default;

    virtual QCoro::Task<SigninResponse> login(SigninRequest request);
    virtual QCoro::Task<SignupResponse> signup(SignupRequest request);
    virtual QCoro::Task<SocialProvidersResponse> socialProviders();
    virtual QCoro::Task<SocialNativeResponse> socialNative(SocialNativeRequest request);
    virtual QCoro::Task<SigninResponse> socialRegisterComplete(SocialRegisterCompleteRequest request);
    // The e-mail address of the account a new session token belongs to ("/auth/me" with that token,
    // before it is stored).
    virtual QCoro::Task<QString> accountEmail(QString token);
    virtual QCoro::Task<void> changePassword(QString password);
    virtual QCoro::Task<void> logout();
    virtual QCoro::Task<void> setLanguage(QString languageCode);
};
