#pragma once

#include "core/network/api_base.h"
#include "data/cleanup/cleanup_models.h"

#include <QCoroTask>

// The typed client of the clean-up review ("/cleanup/…"). The space travels as "ctx" and
// "family_id" in the query of the GETs and in the bodies of the POSTs. Throws TransportError and
// DecodeError; catches nothing.
class CleanupApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~CleanupApi() = default;

    QCoro::Task<CleanupStatsResponse> getStats(std::optional<qint64> familyId);
    QCoro::Task<CleanupStackResponse> getStack(std::optional<qint64> familyId, qint64 limit);
    QCoro::Task<CleanupMutationResponse> decide(CleanupDecideRequest request);
    QCoro::Task<CleanupMutationResponse> undo(CleanupUndoRequest request);
};
