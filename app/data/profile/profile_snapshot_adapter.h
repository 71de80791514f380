#pragma once

#include "domain/profile/profile_snapshot_source.h"
#include "domain/profile/profile_usecases.h"

#include <functional>
#include <memory>

// The families feature's view of the profile: used storage and the personal AI flag.
class ProfileSnapshotAdapter : public IProfileSnapshotSource {
public:
    // A new use case per read, as the locator hands them out.
    explicit ProfileSnapshotAdapter(std::function<std::shared_ptr<GetProfileUsecase>()> usecase)
        : m_usecase(std::move(usecase)) {}

    QCoro::Task<Result<ProfileSnapshot>> fetchProfileSnapshot() override {
        std::shared_ptr<GetProfileUsecase> getProfile = m_usecase();
        const Result<ProfileEntity> profile = co_await (*getProfile)();
        if (!profile.ok())
            co_return Result<ProfileSnapshot>(profile.failure());
        co_return Result<ProfileSnapshot>(
            ProfileSnapshot{profile.value().stats.usedBytes, profile.value().aiEnabled});
    }

private:
    std::function<std::shared_ptr<GetProfileUsecase>()> m_usecase;
};
