#pragma once

#include "core/error/result.h"
#include "core/services/local_storage_service.h"

#include <QCoroTask>
#include <memory>

// Succeeds when a non-empty session token is stored.
class IsLoggedInUsecase {
public:
    explicit IsLoggedInUsecase(std::shared_ptr<ILocalStorageService> storage) : m_storage(std::move(storage)) {}
    QCoro::Task<Result<void>> operator()() {
        const std::optional<QString> token = co_await m_storage->getAuthToken();
        if (!token || token->isEmpty())
            co_return Result<void>(Failure::withMessage(QStringLiteral("Not signed in")));
        co_return Result<void>();
    }

private:
    std::shared_ptr<ILocalStorageService> m_storage;
};
