/*
 * Declares the parameter structs and use case classes for the media operations. A caller fills a
 * struct, calls the use case with it and awaits a Result holding the value type named in the
 * class's declaration below. The use cases work on IMediaRepository, and their call operators are
 * defined in the matching source file. Defaults matter: an id left at 0 is refused by some
 * operations and forwarded by others.
 */
#pragma once

#include "core/di/repository_usecase.h"

#include "domain/media/media_repository.h"

#include <memory>

// One use case per media operation. Those that check their input fail with "Invalid params" (no
// status, no code) before anything is sent; the others pass their parameters through unchanged.

inline const QString kInvalidParams = QStringLiteral("Invalid params");

// Archiving is the default, so a caller wanting the opposite has to set archived to false.
struct ArchiveMediaParams {
    QList<qint64> ids;
    bool archived = true;
    std::optional<qint64> familyId;
};
// Fewer than two ids are refused.
struct StackMediaParams {
    QList<qint64> ids;
    std::optional<qint64> familyId;
};
// A stackId of 0 or below is refused, so the default cannot reach the server.
struct UnstackMediaParams {
    qint64 stackId = 0;
    std::optional<qint64> familyId;
};
struct SetPrimaryMediaParams {
    qint64 memberId = 0;
    std::optional<qint64> familyId;
};
// Carries no family id, because batchEdit takes none.
struct BatchEditMediaParams {
    QList<qint64> ids;
    MediaBatchOps ops;
};
struct DeleteMediaParams {
    QList<qint64> ids;
    std::optional<qint64> familyId;
    // Deleting covers whole stacks unless the caller turns this off. It stands after familyId here
    // but before it in deleteMedia().
    bool expandStacks = true;
};
// Nothing checks that lat and lon come together or that a place is given; the caller must see to
// it.
struct SetMediaLocationParams {
    qint64 mediaId = 0;
    std::optional<double> lat;
    std::optional<double> lon;
    std::optional<qint64> geoPlaceId;
};
// The default versionNo of 0 means the original, so leaving it out asks for the original to be
// activated.
struct ActivateEditVersionParams {
    qint64 mediaId = 0;
    qint64 versionNo = 0;
};
struct DeleteEditVersionParams {
    qint64 mediaId = 0;
    // The version's editId, not its versionNo. EditVersionEntity holds it as an optional, so check
    // that it is present first.
    qint64 editId = 0;
};
struct GetTrashParams {
    qint64 limit = 200;
    qint64 offset = 0;
    std::optional<qint64> familyId;
};
// PurgeMediaParams is an alias of this type, so a field added for restoring appears in purging as
// well.
struct RestoreMediaParams {
    QList<qint64> ids;
    std::optional<qint64> familyId;
};
using PurgeMediaParams = RestoreMediaParams;
struct EmptyTrashParams {
    std::optional<qint64> familyId;
};
// Shared by the check and the restore, so the same object can be passed to both.
struct QuarantineRestoreParams {
    std::optional<qint64> since; // seconds since the epoch; absent: every deleted medium
    std::optional<qint64> familyId;
};
// Also the type behind MoveMediaBetweenAlbumsParams. The album ids must differ, and their order
// sets the direction.
struct CopyMediaBetweenAlbumsParams {
    QList<qint64> ids;
    qint64 sourceAlbumId = 0;
    qint64 targetAlbumId = 0;
};
using MoveMediaBetweenAlbumsParams = CopyMediaBetweenAlbumsParams;

// Fixes the repository type for the declarations below and is undefined after them, so it does not
// leak into including files.
#define QUILLANE_MEDIA_USECASE(Name, Value, Params)                                                          \
    QUILLANE_REPOSITORY_USECASE(Name, IMediaRepository, Value, Params)

QUILLANE_MEDIA_USECASE(ArchiveMediaUsecase, MediaBatchResultEntity, ArchiveMediaParams)
QUILLANE_MEDIA_USECASE(StackMediaUsecase, MediaStackResultEntity, StackMediaParams)
QUILLANE_MEDIA_USECASE(UnstackMediaUsecase, qint64, UnstackMediaParams)
QUILLANE_MEDIA_USECASE(SetPrimaryMediaUsecase, MediaStackResultEntity, SetPrimaryMediaParams)
// Also refuses setShotAt without a shot time: an empty "set_shot_at" would wipe every chosen date.
QUILLANE_MEDIA_USECASE(BatchEditMediaUsecase, MediaBatchResultEntity, BatchEditMediaParams)
QUILLANE_MEDIA_USECASE(DeleteMediaUsecase, MediaBatchResultEntity, DeleteMediaParams)
QUILLANE_MEDIA_USECASE(SetMediaLocationUsecase, MediaLocationEntity, SetMediaLocationParams)
QUILLANE_MEDIA_USECASE(GetEditVersionsUsecase, EditVersionsEntity, qint64)
QUILLANE_MEDIA_USECASE(ActivateEditVersionUsecase, qint64, ActivateEditVersionParams)
QUILLANE_MEDIA_USECASE(DeleteEditVersionUsecase, qint64, DeleteEditVersionParams)
// Always pages of 200.
QUILLANE_MEDIA_USECASE(GetTrashUsecase, MediaTrashEntity, GetTrashParams)
QUILLANE_MEDIA_USECASE(RestoreMediaUsecase, MediaBatchResultEntity, RestoreMediaParams)
QUILLANE_MEDIA_USECASE(PurgeMediaUsecase, MediaBatchResultEntity, PurgeMediaParams)
QUILLANE_MEDIA_USECASE(EmptyTrashUsecase, MediaBatchResultEntity, EmptyTrashParams)
QUILLANE_MEDIA_USECASE(QuarantineRestoreCheckUsecase, QuarantineRestoreCheckEntity, QuarantineRestoreParams)
QUILLANE_MEDIA_USECASE(QuarantineRestoreUsecase, MediaBatchResultEntity, QuarantineRestoreParams)
QUILLANE_MEDIA_USECASE(CopyMediaBetweenAlbumsUsecase, MediaCopyBetweenResultEntity,
                       CopyMediaBetweenAlbumsParams)
QUILLANE_MEDIA_USECASE(MoveMediaBetweenAlbumsUsecase, MediaMoveBetweenResultEntity,
                       MoveMediaBetweenAlbumsParams)

#undef QUILLANE_MEDIA_USECASE
