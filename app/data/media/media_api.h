/*
 * Declares the coroutine client whose methods each return a task for one decoded answer. Arguments
 * are taken by value, so a suspended call owns its request and the caller's copy may go away
 * meanwhile. The client object itself must outlive its unfinished tasks, as they run as its
 * members.
 */
#pragma once

#include "core/network/api_base.h"
#include "data/media/location_models.h"
#include "data/media/media_exif_models.h"
#include "data/media/media_models.h"

#include <QCoroTask>

// The typed client of the media operations ("/media/…" and their "/families/{id}/…" twins). Throws
// TransportError and DecodeError; catches nothing.
class MediaApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~MediaApi() = default;

    QCoro::Task<MediaExifResponse> getExif(qint64 mediaId);

    // Both album operations answer with per-item results, so some items can fail while others
    // succeed.
    QCoro::Task<BetweenAlbumsResponse> copyBetweenAlbums(CopyBetweenAlbumsRequest request);
    QCoro::Task<BetweenAlbumsResponse> moveBetweenAlbums(MoveBetweenAlbumsRequest request);

    // These requests, except the batch one, can carry a family id in their body, hence no family
    // twins.
    QCoro::Task<MediaBatchResponse> archive(MediaArchiveRequest request);
    QCoro::Task<MediaStackResponse> stack(MediaStackRequest request);
    QCoro::Task<MediaUnstackResponse> unstack(MediaUnstackRequest request);
    QCoro::Task<MediaStackResponse> setPrimary(MediaSetPrimaryRequest request);
    QCoro::Task<MediaBatchResponse> batch(MediaBatchRequest request);

    // Build the request with SetLocationRequest, whose factories keep the two forms apart.
    QCoro::Task<MediaLocationResponse> setLocation(qint64 mediaId, SetLocationRequest request);

    QCoro::Task<EditVersionsResponse> getEditVersions(qint64 mediaId);
    // Unlike its neighbours it takes an untyped JSON body, which is sent as given.
    QCoro::Task<EditMutationResponse> activateEditVersion(qint64 mediaId, QJsonObject body);
    QCoro::Task<EditMutationResponse> deleteEditVersion(qint64 mediaId, qint64 editId);

    QCoro::Task<MediaBatchResponse> deleteMedia(MediaDeleteRequest request);
    QCoro::Task<MediaBatchResponse> familyDelete(qint64 familyId, MediaDeleteRequest request);

    // The answer repeats limit and offset next to the total, which lets a caller work out whether
    // more pages follow.
    QCoro::Task<MediaTrashResponse> getTrash(qint64 limit, qint64 offset);
    QCoro::Task<MediaTrashResponse> getFamilyTrash(qint64 familyId, qint64 limit, qint64 offset);
    QCoro::Task<MediaBatchResponse> restore(MediaRestoreRequest request);
    QCoro::Task<MediaBatchResponse> familyRestore(qint64 familyId, MediaRestoreRequest request);
    QCoro::Task<MediaBatchResponse> purge(MediaPurgeRequest request);
    QCoro::Task<MediaBatchResponse> familyPurge(qint64 familyId, MediaPurgeRequest request);
    QCoro::Task<MediaBatchResponse> emptyTrash();
    QCoro::Task<MediaBatchResponse> familyEmptyTrash(qint64 familyId);
    // Asks whether a restore is possible; the restore itself is a separate call.
    QCoro::Task<QuarantineRestoreCheckResponse> quarantineRestoreCheck(QuarantineRestoreRequest request);
    QCoro::Task<QuarantineRestoreCheckResponse>
    familyQuarantineRestoreCheck(qint64 familyId, QuarantineRestoreRequest request);
    QCoro::Task<MediaBatchResponse> quarantineRestore(QuarantineRestoreRequest request);
    QCoro::Task<MediaBatchResponse> familyQuarantineRestore(qint64 familyId,
                                                            QuarantineRestoreRequest request);

private:
    // Common part of getTrash and getFamilyTrash; the path must stay a value, since both pass a
    // temporary.
    QCoro::Task<MediaTrashResponse> trashPage(QString path, qint64 limit, qint64 offset);
};
