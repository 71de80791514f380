#pragma once

#include "core/error/result.h"
#include "domain/exports/export_entities.h"

#include <QCoroTask>

// The archive export of a space on the server.
class IExportsRepository {
public:
    virtual ~IExportsRepository() = default;
    // The scope's current export and the part sizes offered.
    virtual QCoro::Task<Result<ExportPackage>> getExport(ExportScope scope) = 0;
    // Orders a new export of the scope in parts of `chunkBytes`; the answer has the same form.
    virtual QCoro::Task<Result<ExportPackage>> requestExport(ExportScope scope, qint64 chunkBytes) = 0;
};
