#pragma once

#include "core/services/session_expiry_notifier.h"

#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "core/services/local_data_reset_service.h"
#include "core/services/local_storage_service.h"
#include "data/auth/auth_api.h"
#include "data/auth/local_account_guard.h"
#include "domain/auth/auth_repository.h"
#include "domain/auth/social_sign_in_source.h"
#include "domain/profile/profile_repository.h"
#include "domain/services/push_notification_service.h"

#include <memory>

class AuthRepositoryImpl : public IAuthRepository {
public:
    struct Dependencies {
        std::shared_ptr<ILocalStorageService> storage;
        std::shared_ptr<AuthApi> api;
        std::shared_ptr<ISocialSignInSource> social;
        std::shared_ptr<IProfileRepository> profile;
        std::shared_ptr<IAppearanceConfigService> appearance;
        std::shared_ptr<ILocalDataResetService> localData;
        std::shared_ptr<LocalAccountGuard> accountGuard;
        std::shared_ptr<IAppLogger> logger; // optional
        // Requests still in flight when the server ends the session are refused; that is no expiry.
        std::shared_ptr<ISessionExpiryNotifier> expiry; // optional
        // Registers this device after each sign-in and withdraws it at sign-out.
        std::shared_ptr<IPushNotificationService> push; // optional
    };

    explicit AuthRepositoryImpl(Dependencies deps)
        : m_deps(std::move(deps)) {}

    QCoro::Task<Result<bool>> signin(SigninRequestEntity request) override;
    QCoro::Task<Result<bool>> signup(SignupRequestEntity request) override;
    QCoro::Task<Result<QList<SocialProviderEntity>>> socialProviders() override;
    QCoro::Task<Result<SocialNativeResultEntity>> socialSignIn(QString mode, SocialProviderEntity provider,
                                                               std::shared_ptr<HttpCancelToken> cancel = {}) override;
    QCoro::Task<Result<void>> socialRegisterComplete(QString password, QString ticket) override;
    QCoro::Task<Result<void>> changePassword(QString newPassword) override;
    QCoro::Task<Result<void>> logout() override;
    QCoro::Task<Result<void>> isLoggedIn() override;
    QCoro::Task<void> syncServerLanguage() override;
    QCoro::Task<void> pushServerLanguage(QString languageCode) override;

private:
    // Stores the session token of the given account and starts what follows a sign-in.
    QCoro::Task<void> persistLogin(QString token, QString email);
    // The e-mail of the account a social sign-in's token belongs to: the reply's, else the server's.
    QCoro::Task<QString> socialAccount(std::optional<UserModel> user, QString token);
    void log(const QString& message) const;

    Dependencies m_deps;
};
