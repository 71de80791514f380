#pragma once

#include "domain/profile/profile_snapshot_source.h"

// A profile with nothing stored and AI on, for suites that build the families holders without the
// profile feature.
class FixedProfileSnapshotSource : public IProfileSnapshotSource {
public:
    ProfileSnapshot snapshot;
    QCoro::Task<Result<ProfileSnapshot>> fetchProfileSnapshot() override {
        co_return Result<ProfileSnapshot>(ProfileSnapshot(snapshot));
    }
};
