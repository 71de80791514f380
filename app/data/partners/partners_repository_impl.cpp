/*
 * Answers the domain layer's partner calls by running a PartnersApi request and handing back a
 * Result, so a failure arrives as a value. Reads wrap a coroutine that turns the response record
 * into an entity; most changes pass a callable returning the client's own task to unitRequest.
 * Adding a partner does its own catching. The gallery read takes one further step, in which
 * throughPartnerRoutes swaps the file addresses before the page leaves.
 */
#include "data/partners/partners_repository_impl.h"

#include "core/error/make_request.h"
#include "domain/global_gallery/gallery_timeline_ops.h"

// Each call captures the api by value (the task may outlive the caller's frame) and names the
// wrapper's task before awaiting it: GCC 12 destroys temporaries of a co_await expression twice.

namespace {
QCoro::Task<Result<void>> unitRequest(std::function<QCoro::Task<void>()> call) {
    auto wrapped = makeRequest<void>(std::move(call));
    co_return co_await std::move(wrapped);
}
} // namespace

QCoro::Task<Result<PartnersOverviewEntity>> PartnersRepositoryImpl::getPartners() {
    auto api = m_api;
    // This lambda is itself a coroutine, and its captures live in the closure, not in the
    // coroutine frame. The closure must therefore stay alive until its task has ended.
    std::function<QCoro::Task<PartnersOverviewEntity>()> call = [api]() -> QCoro::Task<PartnersOverviewEntity> {
        auto reading = api->getPartners();
        const PartnersResponse response = co_await std::move(reading);
        co_return response.toEntity();
    };
    auto wrapped = makeRequest<PartnersOverviewEntity>(std::move(call));
    co_return co_await std::move(wrapped);
}

// The add-partner sheet tells its errors apart by status alone: the failure keeps the status, reads
// no error code and is not logged.
QCoro::Task<Result<void>> PartnersRepositoryImpl::addPartner(QString email) {
    auto api = m_api;
    try {
        auto adding = api->addPartner(AddPartnerRequest{email});
        co_await std::move(adding);
        co_return Result<void>();
    } catch (const TransportError& error) {
        Failure failure = Failure::withMessage(mapTransportErrorToMessage(error));
        failure.statusCode = error.statusCode();
        co_return Result<void>(failure);
    } catch (...) {
    }
    // Reached only through the empty catch-all above, since the other paths have already returned.
    // An error that is no TransportError thus gives the general message and no status.
    co_return Result<void>(Failure::withMessage(kUnexpectedError));
}

QCoro::Task<Result<void>> PartnersRepositoryImpl::deletePartner(qint64 id) {
    auto api = m_api;
    // Not a coroutine: it only returns the client's task, and id is handed over as an argument at
    // the call.
    std::function<QCoro::Task<void>()> call = [api, id]() { return api->deletePartner(id); };
    auto wrapped = unitRequest(std::move(call));
    co_return co_await std::move(wrapped);
}

QCoro::Task<Result<PartnerSharesEntity>> PartnersRepositoryImpl::getPartnerShares(qint64 id) {
    auto api = m_api;
    std::function<QCoro::Task<PartnerSharesEntity>()> call = [api, id]() -> QCoro::Task<PartnerSharesEntity> {
        auto reading = api->getPartnerShares(id);
        const PartnerSharesResponse response = co_await std::move(reading);
        co_return response.toEntity();
    };
    auto wrapped = makeRequest<PartnerSharesEntity>(std::move(call));
    co_return co_await std::move(wrapped);
}

QCoro::Task<Result<void>> PartnersRepositoryImpl::sharePartnerAlbum(qint64 id, qint64 albumId) {
    auto api = m_api;
    std::function<QCoro::Task<void>()> call = [api, id, albumId]() {
        return api->sharePartnerAlbum(id, ShareAlbumRequest{albumId});
    };
    auto wrapped = unitRequest(std::move(call));
    co_return co_await std::move(wrapped);
}

QCoro::Task<Result<void>> PartnersRepositoryImpl::unsharePartnerAlbum(qint64 id, qint64 albumId) {
    auto api = m_api;
    std::function<QCoro::Task<void>()> call = [api, id, albumId]() { return api->unsharePartnerAlbum(id, albumId); };
    auto wrapped = unitRequest(std::move(call));
    co_return co_await std::move(wrapped);
}

QCoro::Task<Result<void>> PartnersRepositoryImpl::sharePartnerFiles(qint64 id, QList<qint64> mediaIds) {
    auto api = m_api;
    // The list is captured by value. QList shares its data implicitly, so this does not duplicate
    // the ids. An empty list is still sent.
    std::function<QCoro::Task<void>()> call = [api, id, mediaIds]() {
        return api->sharePartnerFiles(id, ShareFilesRequest{mediaIds});
    };
    auto wrapped = unitRequest(std::move(call));
    co_return co_await std::move(wrapped);
}

QCoro::Task<Result<void>> PartnersRepositoryImpl::unsharePartnerFiles(qint64 id, QList<qint64> mediaIds) {
    auto api = m_api;
    std::function<QCoro::Task<void>()> call = [api, id, mediaIds]() {
        return api->unsharePartnerFiles(id, ShareFilesRequest{mediaIds});
    };
    auto wrapped = unitRequest(std::move(call));
    co_return co_await std::move(wrapped);
}

QCoro::Task<Result<GlobalGalleryResponseEntity>>
PartnersRepositoryImpl::getPartnerGallery(GlobalGalleryListRequestEntity request, qint64 id) {
    auto api = m_api;
    std::function<QCoro::Task<GlobalGalleryResponseEntity>()> call =
        [api, request, id]() -> QCoro::Task<GlobalGalleryResponseEntity> {
        auto reading = api->getPartnerGallery(id, partnerGalleryRequestJson(request));
        const GalleryResponse response = co_await std::move(reading);
        GlobalGalleryResponseEntity page = response.toEntity();
        // Runs inside the wrapped callable, so an exception from the rewrite takes the same way as
        // one from the request.
        page.data = throughPartnerRoutes(page.data, *api, id);
        co_return page;
    };
    auto wrapped = makeRequest<GlobalGalleryResponseEntity>(std::move(call));
    co_return co_await std::move(wrapped);
}

GalleryTree PartnersRepositoryImpl::throughPartnerRoutes(const GalleryTree& tree, const PartnersApi& api,
                                                         qint64 partnerId) {
    // Both prefixes depend on the partner alone, so they are built once and each file adds its
    // number: file 42 puts "42" at the end.
    const QString thumbs = PartnersApi::partnerPath(partnerId, QStringLiteral("/thumb/"));
    const QString originals = PartnersApi::partnerPath(partnerId, QStringLiteral("/original/"));
    return GalleryTimelineOps::mapFiles(tree, [&](const MediaFilePtr& file) -> MediaFilePtr {
        // The tree holds its files by pointer, so the entity is copied before the change; writing
        // through the pointer would alter the tree passed in as well.
        auto rewritten = std::make_shared<MediaFileEntity>(*file);
        const QString id = QString::number(file->id);
        // Every file of a partner shares the two patterns: one word per address.
        rewritten->thumbUrl = MediaUrl::forRecord(api.urlFor(thumbs + id).toString(), file->id);
        rewritten->fileUrl = MediaUrl::forRecord(api.urlFor(originals + id).toString(), file->id);
        return rewritten;
    });
}
