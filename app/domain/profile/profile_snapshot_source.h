#pragma once

#include "core/error/result.h"

#include <QCoroTask>

// What the families feature reads of the signed-in user's profile: the personal storage used and the
// personal AI flag. The profile feature provides it (an adapter over its profile use case).
struct ProfileSnapshot {
    qint64 usedBytes = 0;
    bool aiEnabled = true;
};

class IProfileSnapshotSource {
public:
    virtual ~IProfileSnapshotSource() = default;
    virtual QCoro::Task<Result<ProfileSnapshot>> fetchProfileSnapshot() = 0;
};
