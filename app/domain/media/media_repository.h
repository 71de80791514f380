/*
 * Declares the asynchronous boundary between the media use cases and the server. Calls take ids
 * and options by value, so a suspended implementation does not depend on the caller's variables,
 * and they answer with a Result the use cases hand on unchanged. Some use cases check their input
 * first while others forward it as it came, so an implementation cannot count on valid ids
 * everywhere.
 */
#pragma once

#include "core/error/result.h"
#include "domain/media/media_exif_entity.h"
#include "domain/media/media_location_entity.h"
#include "domain/media/media_result_entities.h"

#include <QCoroTask>

#include <optional>

// The media operations of the server. An absent family id is the personal space. Every operation
// yields a value or a Failure; none throws.
class IMediaRepository {
public:
    virtual ~IMediaRepository() = default;
    virtual QCoro::Task<Result<MediaExifEntity>> getExif(qint64 mediaId) = 0;

    // The answer holds a status per item, so a successful Result can still contain media that did
    // not land; landed() on the answer counts those that did.
    virtual QCoro::Task<Result<MediaCopyBetweenResultEntity>>
    copyBetweenAlbums(QList<qint64> ids, qint64 sourceAlbumId, qint64 targetAlbumId) = 0;
    virtual QCoro::Task<Result<MediaMoveBetweenResultEntity>>
    moveBetweenAlbums(QList<qint64> ids, qint64 sourceAlbumId, qint64 targetAlbumId) = 0;

    // The flag travels with the ids, so one call carries one archive state for the whole list.
    virtual QCoro::Task<Result<MediaBatchResultEntity>> archive(QList<qint64> ids, bool archived,
                                                                std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<MediaStackResultEntity>> stack(QList<qint64> ids,
                                                              std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<qint64>> unstack(qint64 stackId, std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<MediaStackResultEntity>> setPrimary(qint64 memberId,
                                                                   std::optional<qint64> familyId) = 0;
    // Unlike its neighbours it takes no family id. The flags inside ops, not the presence of the
    // values, decide which parts are edited.
    virtual QCoro::Task<Result<MediaBatchResultEntity>> batchEdit(QList<qint64> ids, MediaBatchOps ops) = 0;

    // The place id and the coordinates are independent optionals, and SetMediaLocationUsecase
    // forwards whatever combination it was given.
    virtual QCoro::Task<Result<MediaLocationEntity>> setLocation(qint64 mediaId,
                                                                 std::optional<qint64> geoPlaceId,
                                                                 std::optional<double> lat,
                                                                 std::optional<double> lon) = 0;

    virtual QCoro::Task<Result<EditVersionsEntity>> getEditVersions(qint64 mediaId) = 0;
    // Activation names a version by its number, where 0 is the original; deletion below names it
    // by edit id instead. Both are qint64, so the compiler will not notice a mix-up.
    virtual QCoro::Task<Result<qint64>> activateEditVersion(qint64 mediaId, qint64 versionNo) = 0;
    virtual QCoro::Task<Result<qint64>> deleteEditVersion(qint64 mediaId, qint64 editId) = 0;

    virtual QCoro::Task<Result<MediaBatchResultEntity>> deleteMedia(QList<qint64> ids, bool expandStacks,
                                                                    std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<MediaTrashEntity>> getTrash(qint64 limit, qint64 offset,
                                                           std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<MediaBatchResultEntity>> restore(QList<qint64> ids,
                                                                std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<MediaBatchResultEntity>> purge(QList<qint64> ids,
                                                              std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<MediaBatchResultEntity>> emptyTrash(std::optional<qint64> familyId) = 0;
    // Takes the same two arguments as quarantineRestore, so a check describes a restore only when
    // both are called with equal values.
    virtual QCoro::Task<Result<QuarantineRestoreCheckEntity>>
    quarantineRestoreCheck(std::optional<qint64> since, std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<MediaBatchResultEntity>> quarantineRestore(std::optional<qint64> since,
                                                                          std::optional<qint64> familyId) = 0;
};
