#pragma once

#include "data/profile/profile_api.h"
#include "domain/profile/profile_repository.h"

#include <memory>

class ISessionExpiryNotifier;
class LocalAccountGuard;

class ProfileRepositoryImpl : public IProfileRepository {
public:
    // The guard, when given, follows an e-mail change of the signed-in account; the notifier, when
    // given, hears no refused answer while the account is being deleted.
    explicit ProfileRepositoryImpl(std::shared_ptr<ProfileApi> api, std::shared_ptr<LocalAccountGuard> accountGuard = {},
                                   std::shared_ptr<ISessionExpiryNotifier> expiry = {})
        : m_api(std::move(api))
        , m_accountGuard(std::move(accountGuard))
        , m_expiry(std::move(expiry)) {}

    QCoro::Task<Result<ProfileEntity>> getProfile() override;
    QCoro::Task<Result<ProfileEntity>> updateProfile(std::optional<QString> email,
                                                     std::optional<QString> username) override;
    QCoro::Task<Result<bool>> setUserAi(bool enabled) override;
    QCoro::Task<Result<void>> deleteAccount() override;

    // The mapping steps of the profile, open for tests.
    static ProfileEntity toEntity(const ProfileMeResponse& me, std::optional<StowenActivityEntity> activity);
    static StowenActivityEntity toActivity(const ProfileActivityModel& model);
    static QString memberSinceYear(qint64 registeredAtSeconds);

private:
    // The yearly activity; any error gives none.
    QCoro::Task<std::optional<StowenActivityEntity>> readActivity();

    std::shared_ptr<ProfileApi> m_api;
    std::shared_ptr<LocalAccountGuard> m_accountGuard;
    std::shared_ptr<ISessionExpiryNotifier> m_expiry;
};
