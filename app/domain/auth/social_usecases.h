/*
 * Covers social sign-in from the list of providers to a finished registration. A provider from the
 * first use case goes into SocialSignInParams; if the answer holds SocialRegistrationRequired, its
 * ticket goes with a chosen password into the last use case. The classes keep no state between
 * these steps, so the caller carries the ticket.
 */
#pragma once

#include "domain/auth/auth_repository.h"

#include <memory>

class GetSocialProvidersUsecase {
public:
    explicit GetSocialProvidersUsecase(std::shared_ptr<IAuthRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~GetSocialProvidersUsecase() = default;
    virtual QCoro::Task<Result<QList<SocialProviderEntity>>> operator()() {
        return m_repository->socialProviders();
    }

private:
    std::shared_ptr<IAuthRepository> m_repository;
};

struct SocialSignInParams {
    SocialProviderEntity provider;
    QString mode; // "login" or "register", passed on to the server
    std::shared_ptr<HttpCancelToken> cancel; // ends the attempt; none: it runs to its end
};

class SocialSignInUsecase {
public:
    explicit SocialSignInUsecase(std::shared_ptr<IAuthRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~SocialSignInUsecase() = default;
    virtual QCoro::Task<Result<SocialNativeResultEntity>> operator()(SocialSignInParams params) {
        // The repository takes the mode before the provider, the reverse of the struct's order.
        return m_repository->socialSignIn(std::move(params.mode), std::move(params.provider),
                                          std::move(params.cancel));
    }

private:
    std::shared_ptr<IAuthRepository> m_repository;
};

struct CompleteSocialRegistrationParams {
    // The ticket from SocialRegistrationRequired.
    QString ticket;
    QString password;
};

class CompleteSocialRegistrationUsecase {
public:
    explicit CompleteSocialRegistrationUsecase(std::shared_ptr<IAuthRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~CompleteSocialRegistrationUsecase() = default;
    virtual QCoro::Task<Result<void>> operator()(CompleteSocialRegistrationParams params) {
        // Password first, then ticket, the reverse of the struct. Both are QString, so a swap
        // would compile unnoticed.
        return m_repository->socialRegisterComplete(std::move(params.password), std::move(params.ticket));
    }

private:
    std::shared_ptr<IAuthRepository> m_repository;
};
