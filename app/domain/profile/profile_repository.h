#pragma once

#include "core/error/result.h"
#include "domain/profile/profile_entities.h"

#include <QCoroTask>

// The signed-in user's own record on the server.
class IProfileRepository {
public:
    virtual ~IProfileRepository() = default;
    virtual QCoro::Task<Result<ProfileEntity>> getProfile() = 0;
    // A refused change carries the refused field in Failure::profileField and the status (409: taken).
    virtual QCoro::Task<Result<ProfileEntity>> updateProfile(std::optional<QString> email,
                                                             std::optional<QString> username) = 0;
    // The flag the server holds afterwards.
    virtual QCoro::Task<Result<bool>> setUserAi(bool enabled) = 0;
    virtual QCoro::Task<Result<void>> deleteAccount() = 0;
};
