#pragma once

#include "core/error/result.h"

#include <QCoroTask>
#include <QString>

// Who is signed in, as the sidebar card shows it. The profile feature provides it (an adapter over its
// profile use case); without it the card stays empty.
struct ProfileIdentity {
    QString username;
    QString email;
    bool operator==(const ProfileIdentity&) const = default;
};

class IProfileIdentitySource {
public:
    virtual ~IProfileIdentitySource() = default;
    virtual QCoro::Task<Result<ProfileIdentity>> fetchProfileIdentity() = 0;
};
