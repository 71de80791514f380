/*
 * Adapts the domain's media interface to the server client: callers get entities wrapped in a
 * Result, and the wire records stay behind this class. The object holds nothing but the client
 * pointer, with no cache or pending state, so its calls need no particular order. Arguments are
 * taken by value because a coroutine may still need them after the caller's own variables are
 * gone.
 */
#pragma once

#include "data/media/media_api.h"
#include "domain/media/media_repository.h"

#include <memory>

// The media operations through the one MediaApi; every call runs inside makeRequest.
class MediaRepositoryImpl : public IMediaRepository {
public:
    // The client must not be null, since the calls use the pointer without a check.
    explicit MediaRepositoryImpl(std::shared_ptr<MediaApi> api)
        : m_api(std::move(api)) {}
    QCoro::Task<Result<MediaExifEntity>> getExif(qint64 mediaId) override;

    QCoro::Task<Result<MediaCopyBetweenResultEntity>>
    copyBetweenAlbums(QList<qint64> ids, qint64 sourceAlbumId, qint64 targetAlbumId) override;
    QCoro::Task<Result<MediaMoveBetweenResultEntity>>
    moveBetweenAlbums(QList<qint64> ids, qint64 sourceAlbumId, qint64 targetAlbumId) override;
    QCoro::Task<Result<MediaBatchResultEntity>> archive(QList<qint64> ids, bool archived,
                                                        std::optional<qint64> familyId) override;
    QCoro::Task<Result<MediaStackResultEntity>> stack(QList<qint64> ids,
                                                      std::optional<qint64> familyId) override;
    QCoro::Task<Result<qint64>> unstack(qint64 stackId, std::optional<qint64> familyId) override;
    QCoro::Task<Result<MediaStackResultEntity>> setPrimary(qint64 memberId,
                                                           std::optional<qint64> familyId) override;
    QCoro::Task<Result<MediaBatchResultEntity>> batchEdit(QList<qint64> ids, MediaBatchOps ops) override;
    // Needs a place or both coordinates; when no request can be built from the arguments, the api
    // is not called.
    QCoro::Task<Result<MediaLocationEntity>> setLocation(qint64 mediaId, std::optional<qint64> geoPlaceId,
                                                         std::optional<double> lat,
                                                         std::optional<double> lon) override;
    QCoro::Task<Result<EditVersionsEntity>> getEditVersions(qint64 mediaId) override;
    // Takes a version number, while deleteEditVersion takes an edit id; both return the active
    // version from the answer.
    QCoro::Task<Result<qint64>> activateEditVersion(qint64 mediaId, qint64 versionNo) override;
    QCoro::Task<Result<qint64>> deleteEditVersion(qint64 mediaId, qint64 editId) override;
    QCoro::Task<Result<MediaBatchResultEntity>> deleteMedia(QList<qint64> ids, bool expandStacks,
                                                            std::optional<qint64> familyId) override;
    QCoro::Task<Result<MediaTrashEntity>> getTrash(qint64 limit, qint64 offset,
                                                   std::optional<qint64> familyId) override;
    // Offers no choice about stacks, unlike deleteMedia: the implementation fixes that option to
    // true.
    QCoro::Task<Result<MediaBatchResultEntity>> restore(QList<qint64> ids,
                                                        std::optional<qint64> familyId) override;
    QCoro::Task<Result<MediaBatchResultEntity>> purge(QList<qint64> ids,
                                                      std::optional<qint64> familyId) override;
    QCoro::Task<Result<MediaBatchResultEntity>> emptyTrash(std::optional<qint64> familyId) override;
    // Without a familyId the api's plain call is used, with one its family counterpart; delete,
    // trash, restore and purge choose in the same way.
    QCoro::Task<Result<QuarantineRestoreCheckEntity>>
    quarantineRestoreCheck(std::optional<qint64> since, std::optional<qint64> familyId) override;
    QCoro::Task<Result<MediaBatchResultEntity>> quarantineRestore(std::optional<qint64> since,
                                                                  std::optional<qint64> familyId) override;

    // The "ops" object of a batch edit: each key only when its flag is set.
    static QJsonObject batchOps(const MediaBatchOps& ops);

private:
    // Running requests hold their own copies of this pointer.
    std::shared_ptr<MediaApi> m_api;
};
