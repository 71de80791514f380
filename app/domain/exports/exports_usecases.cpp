/*
 * Forwards the reading and ordering of exports to the repository, whose shared pointer is copied
 * into the coroutine so that it outlives the use case if necessary.
 */
#include "domain/exports/exports_usecases.h"

QCoro::Task<Result<ExportPackage>> GetExportUsecase::operator()(ExportScope scope) {
    auto repository = m_repository;
    // Named first: GCC 12 mishandles temporaries inside co_await expressions.
    auto reading = repository->getExport(std::move(scope));
    co_return co_await std::move(reading);
}

QCoro::Task<Result<ExportPackage>> RequestExportUsecase::operator()(RequestExportParams params) {
    auto repository = m_repository;
    // The scope is copied here, not moved.
    auto ordering = repository->requestExport(params.scope, params.chunkBytes);
    co_return co_await std::move(ordering);
}
