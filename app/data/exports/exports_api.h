#pragma once

#include "core/network/api_base.h"
#include "data/exports/export_models.h"

#include <QCoroTask>

// The typed client of the archive export ("/exports"). Throws TransportError and DecodeError.
class ExportsApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~ExportsApi() = default;

    // GET "/exports" with "scope" and, when there is one, "family_id".
    QCoro::Task<ExportResponse> getExport(QString scope, std::optional<qint64> familyId);
    // POST "/exports" with the order as its JSON body.
    QCoro::Task<ExportResponse> requestExport(RequestExportRequest request);
};
