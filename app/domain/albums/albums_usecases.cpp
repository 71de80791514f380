/*
 * Each use case is a callable that awaits one repository operation and returns its Result
 * unchanged. Parameters are taken by value and the repository is copied into a local first, so a
 * suspended call depends on neither the caller's variables nor the use case object.
 * FetchFamilyAlbumsUsecase is the one that can answer by itself, when it gets no family id.
 */
#include "domain/albums/albums_usecases.h"

QCoro::Task<Result<QList<AlbumEntity>>> FetchAlbumsUsecase::operator()() {
    // A member coroutine holds only the this pointer, not the object. With this copy nothing is
    // read through this after the await.
    auto repository = m_repository;
    co_return co_await repository->getAlbums();
}

QCoro::Task<Result<AlbumMediaEntity>> FetchAlbumMediaUsecase::operator()(FetchAlbumMediaParams params) {
    auto repository = m_repository;
    // The page size is fixed at 60 so that page borders stay the same from call to call: counted
    // from 1, page 3 starts at the 121st file.
    co_return co_await repository->getAlbumMedia(params.albumId, params.page, 60);
}

QCoro::Task<Result<AlbumEntity>> CreateAlbumUsecase::operator()(CreateAlbumParams params) {
    auto repository = m_repository;
    co_return co_await repository->createAlbum(params.name);
}

QCoro::Task<Result<AlbumEntity>> UpdateAlbumUsecase::operator()(UpdateAlbumParams params) {
    auto repository = m_repository;
    co_return co_await repository->updateAlbum(params.albumId, params.name);
}

QCoro::Task<Result<void>> DeleteAlbumUsecase::operator()(DeleteAlbumParams params) {
    auto repository = m_repository;
    co_return co_await repository->deleteAlbum(params.albumId);
}

QCoro::Task<Result<AlbumMediaDeleteResultEntity>>
DeleteAlbumMediaUsecase::operator()(DeleteAlbumMediaParams params) {
    auto repository = m_repository;
    co_return co_await repository->deleteAlbumMedia(params.albumId, params.mediaIds);
}

QCoro::Task<Result<std::optional<MediaLocationEntity>>>
SetAlbumLocationUsecase::operator()(SetAlbumLocationParams params) {
    auto repository = m_repository;
    // The place and the coordinates are handed on as given, absent ones included. A successful
    // Result can still hold no location.
    co_return co_await repository->setAlbumLocation(params.albumId, params.geoPlaceId, params.lat,
                                                    params.lon);
}

QCoro::Task<Result<AlbumCopyPlanEntity>> GetAlbumCopyPlanUsecase::operator()(AlbumTransferParams params) {
    auto repository = m_repository;
    // Uses the same parameter type as the move and the copy, so one AlbumTransferParams can serve
    // for the plan and then for the transfer itself.
    co_return co_await repository->getAlbumCopyPlan(params.albumId, params.targetFamilyId);
}

QCoro::Task<Result<AlbumTransferResultEntity>> MoveAlbumUsecase::operator()(AlbumTransferParams params) {
    auto repository = m_repository;
    co_return co_await repository->moveAlbum(params.albumId, params.targetFamilyId);
}

QCoro::Task<Result<AlbumTransferResultEntity>> CopyAlbumUsecase::operator()(AlbumTransferParams params) {
    auto repository = m_repository;
    co_return co_await repository->copyAlbum(params.albumId, params.targetFamilyId);
}

QCoro::Task<Result<AlbumMediaEntity>> FetchFamilyAlbumMediaUsecase::operator()(FetchFamilyAlbumMediaParams params) {
    auto repository = m_repository;
    // Here the caller sets the page size through perPage, unlike the fixed size for personal
    // albums. The task sits in a local and is moved into the await because a QCoro task can't be
    // copied.
    auto task = repository->getFamilyAlbumMedia(params.familyId, params.albumId, params.page, params.perPage);
    co_return co_await std::move(task);
}

// Without a family there is nothing to ask for, so the call ends in a Failure before the
// repository is touched. An id of 0 is present and passes this check.
QCoro::Task<Result<QList<AlbumEntity>>> FetchFamilyAlbumsUsecase::operator()(std::optional<qint64> familyId) {
    if (!familyId)
        co_return Result<QList<AlbumEntity>>(Failure::withMessage(QStringLiteral("Invalid params")));
    auto repository = m_repository;
    co_return co_await repository->getFamilyAlbums(*familyId);
}

// familyId is a required parameter here, so the call goes straight to the repository.
QCoro::Task<Result<AlbumEntity>> CreateFamilyAlbumUsecase::operator()(CreateFamilyAlbumParams params) {
    auto repository = m_repository;
    co_return co_await repository->createFamilyAlbum(params.familyId, params.name);
}
