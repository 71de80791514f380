/*
 * Wraps sign-in, sign-up, logout, password change and the two language calls as small callables
 * over one IAuthRepository. The operators are plain functions, not coroutines: they move their
 * argument on and return the repository's own task, adding no check and no error handling. They
 * attach no share of the repository to that task, so its lifetime rests on the use case and any
 * other owners.
 */
#pragma once

#include "domain/auth/auth_repository.h"

#include <memory>

class SigninUsecase {
public:
    explicit SigninUsecase(std::shared_ptr<IAuthRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~SigninUsecase() = default;
    /* There are two ways of not being signed in: a failed Result, and a successful one holding
       false. Callers have to look at both. */
    virtual QCoro::Task<Result<bool>> operator()(SigninRequestEntity request) {
        return m_repository->signin(std::move(request));
    }

private:
    std::shared_ptr<IAuthRepository> m_repository;
};

class SignupUsecase {
public:
    explicit SignupUsecase(std::shared_ptr<IAuthRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~SignupUsecase() = default;
    virtual QCoro::Task<Result<bool>> operator()(SignupRequestEntity request) {
        return m_repository->signup(std::move(request));
    }

private:
    std::shared_ptr<IAuthRepository> m_repository;
};

/* Neither the operator nor the destructor is virtual here, unlike in SigninUsecase and
   SignupUsecase, so behaviour is varied through the repository and not by a subclass. */
class LogoutUsecase {
public:
    explicit LogoutUsecase(std::shared_ptr<IAuthRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<void>> operator()() { return m_repository->logout(); }

private:
    std::shared_ptr<IAuthRepository> m_repository;
};

class ChangePasswordUsecase {
public:
    explicit ChangePasswordUsecase(std::shared_ptr<IAuthRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<void>> operator()(QString newPassword) {
        return m_repository->changePassword(std::move(newPassword));
    }

private:
    std::shared_ptr<IAuthRepository> m_repository;
};

class PushServerLanguageUsecase {
public:
    explicit PushServerLanguageUsecase(std::shared_ptr<IAuthRepository> repository)
        : m_repository(std::move(repository)) {}
    /* The task carries no Result, so a caller can wait for completion but learns nothing about the
       outcome. */
    QCoro::Task<void> operator()(QString languageCode) {
        return m_repository->pushServerLanguage(std::move(languageCode));
    }

private:
    std::shared_ptr<IAuthRepository> m_repository;
};

class SyncServerLanguageUsecase {
public:
    explicit SyncServerLanguageUsecase(std::shared_ptr<IAuthRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<void> operator()() { return m_repository->syncServerLanguage(); }

private:
    std::shared_ptr<IAuthRepository> m_repository;
};
