/*
 * Carries out the album operations for the domain layer and delivers each outcome as a Result.
 * Every method follows one pattern: it copies the shared API pointer, wraps the API call and the
 * mapping to an entity in a coroutine lambda, and awaits makeRequest with that lambda. Nothing is
 * sent before makeRequest runs it, and work that may throw belongs inside the lambda, where it can
 * become a Failure. The personal and the family repository differ only in their API client and the
 * ids they pass.
 */
#include "data/albums/albums_repository_impl.h"

#include "core/error/make_request.h"

namespace {
// Move and copy answers share one record, so the counters are simply added: moved 3 and copied 0
// give 3, moved 0 and copied 5 give 5. The status of the single items is not looked at.
AlbumTransferResultEntity toResult(const AlbumTransferResponse& response) {
    return {response.moved + response.copied};
}
} // namespace

QCoro::Task<Result<QList<AlbumEntity>>> AlbumsRepositoryImpl::getAlbums() {
    // The lambda captures this local copy and not the object itself. The API client therefore
    // stays alive until the call ends, even if the repository is destroyed while the coroutine is
    // suspended.
    auto api = m_api;
    // A coroutine lambda reads its captures from the closure object, not from its own frame. The
    // closure must therefore exist until the coroutine has finished, which is why it is stored in
    // call and handed over whole.
    std::function<QCoro::Task<QList<AlbumEntity>>()> call = [api]() -> QCoro::Task<QList<AlbumEntity>> {
        const AlbumListResponse response = co_await api->getAlbums();
        co_return response.toEntities();
    };
    co_return co_await makeRequest<QList<AlbumEntity>>(std::move(call));
}

QCoro::Task<Result<AlbumEntity>> AlbumsRepositoryImpl::createAlbum(QString name) {
    auto api = m_api;
    std::function<QCoro::Task<AlbumEntity>()> call = [api, name]() -> QCoro::Task<AlbumEntity> {
        // The body is built inside the lambda, so moving it away leaves the captured name intact
        // for another run.
        CreateAlbumRequest body{name};
        const Album album = co_await api->createAlbum(std::move(body));
        co_return album.toEntity();
    };
    co_return co_await makeRequest<AlbumEntity>(std::move(call));
}

QCoro::Task<Result<AlbumEntity>> AlbumsRepositoryImpl::updateAlbum(qint64 albumId, QString name) {
    auto api = m_api;
    std::function<QCoro::Task<AlbumEntity>()> call = [api, albumId, name]() -> QCoro::Task<AlbumEntity> {
        UpdateAlbumRequest body{name};
        const Album album = co_await api->updateAlbum(albumId, std::move(body));
        co_return album.toEntity();
    };
    co_return co_await makeRequest<AlbumEntity>(std::move(call));
}

QCoro::Task<Result<void>> AlbumsRepositoryImpl::deleteAlbum(qint64 albumId) {
    auto api = m_api;
    // The return type has to be spelled out even though there is no value, because a coroutine
    // lambda cannot deduce it.
    std::function<QCoro::Task<void>()> call = [api, albumId]() -> QCoro::Task<void> {
        co_await api->deleteAlbum(albumId);
    };
    co_return co_await makeRequest<void>(std::move(call));
}

QCoro::Task<Result<AlbumMediaEntity>> AlbumsRepositoryImpl::getAlbumMedia(qint64 albumId, qint64 page,
                                                                          qint64 pageSize) {
    auto api = m_api;
    std::function<QCoro::Task<AlbumMediaEntity>()> call = [api, albumId, page,
                                                           pageSize]() -> QCoro::Task<AlbumMediaEntity> {
        // pageSize is passed on, but AlbumsApi requests kPageSize regardless: a caller that gives
        // 20 must be ready for a page of up to 60 files.
        const AlbumMediaResponse response = co_await api->getAlbumMedia(albumId, page, pageSize);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<AlbumMediaEntity>(std::move(call));
}

QCoro::Task<Result<AlbumMediaDeleteResultEntity>>
AlbumsRepositoryImpl::deleteAlbumMedia(qint64 albumId, QList<qint64> mediaIds) {
    auto api = m_api;
    std::function<QCoro::Task<AlbumMediaDeleteResultEntity>()> call =
        [api, albumId, mediaIds]() -> QCoro::Task<AlbumMediaDeleteResultEntity> {
        // Only the given ids leave the album, never the other members of their stacks.
        DeleteAlbumMediaRequest body{mediaIds, false};
        const DeleteAlbumMediaResponse response = co_await api->deleteAlbumMedia(albumId, std::move(body));
        AlbumMediaDeleteResultEntity result;
        result.files = response.files;
        // The deletion counts as a success even when the answer holds no album; result.album is
        // then not assigned and only files tells what happened.
        if (response.album)
            result.album = response.album->toEntity();
        co_return result;
    };
    co_return co_await makeRequest<AlbumMediaDeleteResultEntity>(std::move(call));
}

// There are three outcomes to tell apart: a Failure, a success with an empty optional when the
// answer holds no location, and a success with the mapped location.
QCoro::Task<Result<std::optional<MediaLocationEntity>>>
AlbumsRepositoryImpl::setAlbumLocation(qint64 albumId, std::optional<qint64> geoPlaceId,
                                       std::optional<double> lat, std::optional<double> lon) {
    auto api = m_api;
    using Value = std::optional<MediaLocationEntity>;
    std::function<QCoro::Task<Value>()> call = [api, albumId, geoPlaceId, lat, lon]() -> QCoro::Task<Value> {
        const auto body = SetLocationRequest::build(geoPlaceId, lat, lon);
        // Input that build rejects ends here, before a request is sent. The throw has to sit
        // inside the lambda, so that makeRequest turns it into a Failure; outside, it would reach
        // the caller as an exception.
        if (!body)
            throw DecodeError(QStringLiteral("album location without a place or both coordinates"));
        const AlbumLocationResponse response = co_await api->setLocation(albumId, *body);
        if (!response.location)
            co_return Value();
        co_return Value(MediaLocationResponseMapper::toEntity(*response.location));
    };
    co_return co_await makeRequest<Value>(std::move(call));
}

QCoro::Task<Result<AlbumCopyPlanEntity>>
AlbumsRepositoryImpl::getAlbumCopyPlan(qint64 albumId, std::optional<qint64> targetFamilyId) {
    auto api = m_api;
    std::function<QCoro::Task<AlbumCopyPlanEntity>()> call =
        [api, albumId, targetFamilyId]() -> QCoro::Task<AlbumCopyPlanEntity> {
        const AlbumCopyPlanResponse response = co_await api->getCopyPlan(albumId, targetFamilyId);
        // The fields are filled by position, so the order must follow the entity; swapping the two
        // flags would still compile. alreadyPresent and sourceTotal are not passed on.
        co_return AlbumCopyPlanEntity{response.exists, response.newFiles, response.fitsQuota};
    };
    co_return co_await makeRequest<AlbumCopyPlanEntity>(std::move(call));
}

QCoro::Task<Result<AlbumTransferResultEntity>>
AlbumsRepositoryImpl::moveAlbum(qint64 albumId, std::optional<qint64> targetFamilyId) {
    auto api = m_api;
    std::function<QCoro::Task<AlbumTransferResultEntity>()> call =
        [api, albumId, targetFamilyId]() -> QCoro::Task<AlbumTransferResultEntity> {
        AlbumTransferRequest body{targetFamilyId};
        const AlbumTransferResponse response = co_await api->moveAlbum(albumId, std::move(body));
        // Only the sum leaves this layer. Whether the source album was deleted, and the reasons
        // given for single items, end here.
        co_return toResult(response);
    };
    co_return co_await makeRequest<AlbumTransferResultEntity>(std::move(call));
}

QCoro::Task<Result<AlbumTransferResultEntity>>
AlbumsRepositoryImpl::copyAlbum(qint64 albumId, std::optional<qint64> targetFamilyId) {
    auto api = m_api;
    std::function<QCoro::Task<AlbumTransferResultEntity>()> call =
        [api, albumId, targetFamilyId]() -> QCoro::Task<AlbumTransferResultEntity> {
        AlbumTransferRequest body{targetFamilyId};
        // Differs from moveAlbum in this call alone, so a change to the way one handles its target
        // or result most likely belongs in both.
        const AlbumTransferResponse response = co_await api->copyAlbum(albumId, std::move(body));
        co_return toResult(response);
    };
    co_return co_await makeRequest<AlbumTransferResultEntity>(std::move(call));
}

QCoro::Task<Result<QList<AlbumEntity>>> FamilyAlbumsRepositoryImpl::getFamilyAlbums(qint64 familyId) {
    auto api = m_api;
    std::function<QCoro::Task<QList<AlbumEntity>>()> call = [api,
                                                             familyId]() -> QCoro::Task<QList<AlbumEntity>> {
        const AlbumListResponse response = co_await api->getAlbums(familyId);
        co_return response.toEntities();
    };
    co_return co_await makeRequest<QList<AlbumEntity>>(std::move(call));
}

QCoro::Task<Result<AlbumEntity>> FamilyAlbumsRepositoryImpl::createFamilyAlbum(qint64 familyId,
                                                                               QString name) {
    auto api = m_api;
    std::function<QCoro::Task<AlbumEntity>()> call = [api, familyId, name]() -> QCoro::Task<AlbumEntity> {
        CreateAlbumRequest body{name};
        // The family id is a separate argument because CreateAlbumRequest carries nothing but the
        // name.
        const Album album = co_await api->createAlbum(familyId, std::move(body));
        co_return album.toEntity();
    };
    co_return co_await makeRequest<AlbumEntity>(std::move(call));
}

QCoro::Task<Result<AlbumMediaEntity>> FamilyAlbumsRepositoryImpl::getFamilyAlbumMedia(qint64 familyId,
                                                                                      qint64 albumId,
                                                                                      qint64 page,
                                                                                      qint64 pageSize) {
    auto api = m_api;
    std::function<QCoro::Task<AlbumMediaEntity>()> call = [api, familyId, albumId, page,
                                                           pageSize]() -> QCoro::Task<AlbumMediaEntity> {
        // This client takes the family id before the album id. Both are qint64, so the compiler
        // would not notice if they were swapped.
        const AlbumMediaResponse response = co_await api->getAlbumMedia(familyId, albumId, page, pageSize);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<AlbumMediaEntity>(std::move(call));
}
