#pragma once

#include "data/exports/exports_api.h"
#include "domain/exports/exports_repository.h"

#include <memory>

// The archive export over ExportsApi, every call through the request wrapper.
class ExportsRepositoryImpl : public IExportsRepository {
public:
    explicit ExportsRepositoryImpl(std::shared_ptr<ExportsApi> api) : m_api(std::move(api)) {}

    QCoro::Task<Result<ExportPackage>> getExport(ExportScope scope) override;
    QCoro::Task<Result<ExportPackage>> requestExport(ExportScope scope, qint64 chunkBytes) override;

private:
    std::shared_ptr<ExportsApi> m_api;
};
