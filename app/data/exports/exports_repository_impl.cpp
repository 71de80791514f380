/*
 * Wraps each client call and its conversion to the domain entity in one callable for
 * `makeRequest`, so an exception from either step is thrown inside the wrapper.
 */
#include "data/exports/exports_repository_impl.h"

#include "core/error/make_request.h"

QCoro::Task<Result<ExportPackage>> ExportsRepositoryImpl::getExport(ExportScope scope) {
    auto api = m_api;
    // The captures live in the closure, not in the coroutine's frame, so the closure has to
    // outlive the running task. It holds the client itself and needs no `this`.
    std::function<QCoro::Task<ExportPackage>()> call = [api, scope]() -> QCoro::Task<ExportPackage> {
        // Named first: GCC 12 mishandles temporaries inside co_await expressions.
        auto reading = api->getExport(scope.wireKind(), scope.familyId);
        const ExportResponse response = co_await std::move(reading);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<ExportPackage>(std::move(call));
}

QCoro::Task<Result<ExportPackage>> ExportsRepositoryImpl::requestExport(ExportScope scope, qint64 chunkBytes) {
    auto api = m_api;
    const RequestExportRequest request = RequestExportRequest::of(scope, chunkBytes);
    std::function<QCoro::Task<ExportPackage>()> call = [api, request]() -> QCoro::Task<ExportPackage> {
        auto ordering = api->requestExport(request);
        const ExportResponse response = co_await std::move(ordering);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<ExportPackage>(std::move(call));
}
