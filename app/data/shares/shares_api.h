#pragma once

#include "core/network/api_base.h"
#include "data/shares/share_models.h"

#include <QCoroTask>

#include <optional>

// The typed REST client of the public links. No error handling: transport errors, answers without a
// body and unreadable answers reach the caller as exceptions (the repository wraps them).
class SharesApi : public ApiBase {
public:
    using ApiBase::ApiBase;

    // GET "/shares"; "family_id" only for a family.
    QCoro::Task<SharesResponse> getShares(std::optional<qint64> familyId);
    QCoro::Task<Share> createShare(CreateShareRequest body);
    // DELETE "/shares/{id}"; the answer's body is not read.
    QCoro::Task<void> deleteShare(qint64 id);
};
