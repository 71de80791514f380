#pragma once

#include "core/error/result.h"
#include "domain/public_share/public_share_entities.h"

#include <QCoroTask>

#include <optional>

// A public link read as an outside visitor reads it: without the session, with the link's password
// when one is given (an empty one counts as none).
class IPublicShareRepository {
public:
    virtual ~IPublicShareRepository() = default;
    virtual QCoro::Task<Result<PublicShareEntity>> getShare(QString publicId, std::optional<QString> password) = 0;
};
