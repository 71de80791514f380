/*
 * Checks the parameters of the media operations and forwards them to the repository. A call that
 * breaks a rule ends with the failure from invalid() before the repository is asked; otherwise the
 * repository's Result comes back as it is, failures included. Parameters arrive by value and so
 * live in the coroutine frame until the answer is there. The repository pointer is copied into a
 * local before the await, which keeps the repository alive even if the use case is destroyed while
 * the call is suspended.
 */
#include "domain/media/media_usecases.h"

namespace {
// Callers must name T, since there is no argument to deduce it from.
template <typename T> Result<T> invalid() {
    return Result<T>(Failure::withMessage(kInvalidParams));
}
} // namespace

QCoro::Task<Result<MediaBatchResultEntity>> ArchiveMediaUsecase::operator()(ArchiveMediaParams p) {
    if (p.ids.isEmpty())
        co_return invalid<MediaBatchResultEntity>();
    auto repository = m_repository;
    co_return co_await repository->archive(p.ids, p.archived, p.familyId);
}

QCoro::Task<Result<MediaStackResultEntity>> StackMediaUsecase::operator()(StackMediaParams p) {
    // A stack needs two members, so a single id is refused. Only the list's size is tested: {5, 5}
    // passes.
    if (p.ids.size() < 2)
        co_return invalid<MediaStackResultEntity>();
    auto repository = m_repository;
    co_return co_await repository->stack(p.ids, p.familyId);
}

QCoro::Task<Result<qint64>> UnstackMediaUsecase::operator()(UnstackMediaParams p) {
    // Catches the default of 0 in parameters that were never filled in, as well as negative ids.
    if (p.stackId <= 0)
        co_return invalid<qint64>();
    auto repository = m_repository;
    co_return co_await repository->unstack(p.stackId, p.familyId);
}

QCoro::Task<Result<MediaStackResultEntity>> SetPrimaryMediaUsecase::operator()(SetPrimaryMediaParams p) {
    if (p.memberId <= 0)
        co_return invalid<MediaStackResultEntity>();
    auto repository = m_repository;
    co_return co_await repository->setPrimary(p.memberId, p.familyId);
}

QCoro::Task<Result<MediaBatchResultEntity>> BatchEditMediaUsecase::operator()(BatchEditMediaParams p) {
    // Asking for a new shot time requires one. An empty description is no such case, because
    // clearing the text is a valid edit.
    const bool noShotTime = p.ops.setShotAt && (!p.ops.shotAt || p.ops.shotAt->isEmpty());
    // Ids without either flag are refused too, as the edit would change nothing.
    if (p.ids.isEmpty() || (!p.ops.setShotAt && !p.ops.setDescription) || noShotTime)
        co_return invalid<MediaBatchResultEntity>();
    auto repository = m_repository;
    co_return co_await repository->batchEdit(p.ids, p.ops);
}

QCoro::Task<Result<MediaBatchResultEntity>> DeleteMediaUsecase::operator()(DeleteMediaParams p) {
    if (p.ids.isEmpty())
        co_return invalid<MediaBatchResultEntity>();
    auto repository = m_repository;
    // The ids go out as given; whether their stacks are included is left to the repository through
    // expandStacks.
    co_return co_await repository->deleteMedia(p.ids, p.expandStacks, p.familyId);
}

QCoro::Task<Result<MediaLocationEntity>> SetMediaLocationUsecase::operator()(SetMediaLocationParams p) {
    auto repository = m_repository;
    // The place id comes before the coordinates here, while the parameter struct lists it last.
    co_return co_await repository->setLocation(p.mediaId, p.geoPlaceId, p.lat, p.lon);
}

QCoro::Task<Result<EditVersionsEntity>> GetEditVersionsUsecase::operator()(qint64 mediaId) {
    auto repository = m_repository;
    co_return co_await repository->getEditVersions(mediaId);
}

QCoro::Task<Result<qint64>> ActivateEditVersionUsecase::operator()(ActivateEditVersionParams p) {
    auto repository = m_repository;
    co_return co_await repository->activateEditVersion(p.mediaId, p.versionNo);
}

QCoro::Task<Result<qint64>> DeleteEditVersionUsecase::operator()(DeleteEditVersionParams p) {
    auto repository = m_repository;
    co_return co_await repository->deleteEditVersion(p.mediaId, p.editId);
}

QCoro::Task<Result<MediaTrashEntity>> GetTrashUsecase::operator()(GetTrashParams p) {
    auto repository = m_repository;
    // With pages of 200, offset 0 asks for the first page, 200 for the second and 400 for the
    // third.
    co_return co_await repository->getTrash(200, p.offset, p.familyId);
}

QCoro::Task<Result<MediaBatchResultEntity>> RestoreMediaUsecase::operator()(RestoreMediaParams p) {
    if (p.ids.isEmpty())
        co_return invalid<MediaBatchResultEntity>();
    auto repository = m_repository;
    co_return co_await repository->restore(p.ids, p.familyId);
}

QCoro::Task<Result<MediaBatchResultEntity>> PurgeMediaUsecase::operator()(PurgeMediaParams p) {
    if (p.ids.isEmpty())
        co_return invalid<MediaBatchResultEntity>();
    auto repository = m_repository;
    co_return co_await repository->purge(p.ids, p.familyId);
}

QCoro::Task<Result<MediaBatchResultEntity>> EmptyTrashUsecase::operator()(EmptyTrashParams p) {
    auto repository = m_repository;
    co_return co_await repository->emptyTrash(p.familyId);
}

QCoro::Task<Result<QuarantineRestoreCheckEntity>>
QuarantineRestoreCheckUsecase::operator()(QuarantineRestoreParams p) {
    auto repository = m_repository;
    // An absent since is a valid request, so there is nothing to refuse here.
    co_return co_await repository->quarantineRestoreCheck(p.since, p.familyId);
}

QCoro::Task<Result<MediaBatchResultEntity>> QuarantineRestoreUsecase::operator()(QuarantineRestoreParams p) {
    auto repository = m_repository;
    co_return co_await repository->quarantineRestore(p.since, p.familyId);
}

QCoro::Task<Result<MediaCopyBetweenResultEntity>>
CopyMediaBetweenAlbumsUsecase::operator()(CopyMediaBetweenAlbumsParams p) {
    // Album 7 to album 7 is refused, and so are parameters whose album ids were both left at 0.
    if (p.ids.isEmpty() || p.sourceAlbumId == p.targetAlbumId)
        co_return invalid<MediaCopyBetweenResultEntity>();
    auto repository = m_repository;
    co_return co_await repository->copyBetweenAlbums(p.ids, p.sourceAlbumId, p.targetAlbumId);
}

QCoro::Task<Result<MediaMoveBetweenResultEntity>>
MoveMediaBetweenAlbumsUsecase::operator()(MoveMediaBetweenAlbumsParams p) {
    // Same rule as for copying: source and target have to differ, and an empty selection is not
    // sent.
    if (p.ids.isEmpty() || p.sourceAlbumId == p.targetAlbumId)
        co_return invalid<MediaMoveBetweenResultEntity>();
    auto repository = m_repository;
    co_return co_await repository->moveBetweenAlbums(p.ids, p.sourceAlbumId, p.targetAlbumId);
}
