#pragma once

#include "core/network/api_base.h"
#include "data/public_share/public_share_models.h"

#include <QCoroTask>

#include <optional>

// The typed REST client of the public link endpoint, on the public HTTP client (no session token).
// No error handling: transport errors and unreadable answers reach the caller as exceptions.
class PublicShareApi : public ApiBase {
public:
    using ApiBase::ApiBase;

    // GET "/public/share/" + the public id as one path segment; "pw" only with a password.
    QCoro::Task<PublicShareResponse> getShare(QString publicId, std::optional<QString> password);
};
