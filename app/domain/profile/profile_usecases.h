/*
 * Offers the profile operations as callable objects over shared repositories. Reading, updating
 * and the AI switch hand back the repository's task directly, while account deletion is a
 * coroutine that joins the profile and auth repositories in a fixed order.
 */
#pragma once

#include "domain/auth/auth_repository.h"
#include "domain/profile/profile_repository.h"

#include <memory>

class GetProfileUsecase {
public:
    explicit GetProfileUsecase(std::shared_ptr<IProfileRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~GetProfileUsecase() = default;
    // Virtual, unlike the other call operators here, so a subclass can replace the read.
    virtual QCoro::Task<Result<ProfileEntity>> operator()() { return m_repository->getProfile(); }

private:
    std::shared_ptr<IProfileRepository> m_repository;
};

class UpdateProfileUsecase {
public:
    explicit UpdateProfileUsecase(std::shared_ptr<IProfileRepository> repository)
        : m_repository(std::move(repository)) {}
    // Splits the struct into the repository's two optionals; an absent one stays absent, which
    // differs from an empty text.
    QCoro::Task<Result<ProfileEntity>> operator()(UpdateProfileParams params) {
        return m_repository->updateProfile(std::move(params.email), std::move(params.username));
    }

private:
    std::shared_ptr<IProfileRepository> m_repository;
};

class SetUserAiUsecase {
public:
    explicit SetUserAiUsecase(std::shared_ptr<IProfileRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<bool>> operator()(bool enabled) { return m_repository->setUserAi(enabled); }

private:
    std::shared_ptr<IProfileRepository> m_repository;
};

// Deletes the account, then signs out; a refused deletion leaves the session alone.
class DeleteAccountUsecase {
public:
    DeleteAccountUsecase(std::shared_ptr<IProfileRepository> profile, std::shared_ptr<IAuthRepository> auth)
        : m_profile(std::move(profile))
        , m_auth(std::move(auth)) {}
    QCoro::Task<Result<void>> operator()() {
        // Both pointers are copied into the coroutine frame before the first await, so the logout
        // can still run if this object is destroyed during the deletion.
        auto profile = m_profile;
        auto auth = m_auth;
        const Result<void> deleted = co_await profile->deleteAccount();
        // Returns before logout, passing on the failure of the deletion.
        if (!deleted.ok())
            co_return Result<void>(deleted.failure());
        // Awaited so the logout has finished before the caller continues, but its result is
        // dropped: the account is already gone, and a failed logout must not report the deletion
        // as failed.
        const Result<void> loggedOut = co_await auth->logout();
        (void)loggedOut;
        co_return Result<void>();
    }

private:
    std::shared_ptr<IProfileRepository> m_profile;
    std::shared_ptr<IAuthRepository> m_auth;
};
