#pragma once

#include "core/error/result.h"
#include "domain/auth/auth_repository.h"

#include <QCoroTask>
#include <memory>

// Succeeds when the client is signed in; a signed-out client is a failure with an empty message.
class IsLoggedInUsecase {
public:
    explicit IsLoggedInUsecase(std::shared_ptr<IAuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<void>> operator()() { return m_repository->isLoggedIn(); }

private:
    std::shared_ptr<IAuthRepository> m_repository;
};
