/*
 * Turns repository calls into api calls and their wire answers into domain entities. Most methods
 * follow one path: a coroutine lambda captures the arguments by value, builds the request record,
 * awaits the api and maps the answer, while run hands that lambda to makeRequest together with the
 * api pointer. An optional familyId either travels inside the request record or picks a separate
 * family call on the api. The methods share only the api pointer and keep nothing between calls.
 */
#include "data/media/media_repository_impl.h"

#include "core/error/make_request.h"

#include <stdexcept>

namespace {
using Api = std::shared_ptr<MediaApi>;

// Only the file count reaches the domain; the answer's list of applied operations ends here.
MediaBatchResultEntity toBatch(const MediaBatchResponse& response) {
    return MediaBatchResultEntity(response.files);
}

// Runs `body` with the api inside the request wrapper.
template <typename T, typename Body> QCoro::Task<Result<T>> run(Api api, Body body) {
    // The inner lambda is not a coroutine: it starts body and returns its task. Body is one, and a
    // coroutine lambda reaches its captures through the closure object, so the copy held by this
    // std::function has to stay alive until the task has finished. The api is a by-value parameter
    // and therefore lives in the coroutine's own frame.
    std::function<QCoro::Task<T>()> call = [api, body]() -> QCoro::Task<T> { return body(api); };
    co_return co_await makeRequest<T>(std::move(call));
}
} // namespace

// The flag decides whether a key is written, the optional decides its value. With setShotAt true
// but no shotAt, and setDescription false, the result is {"set_shot_at": ""}; with both flags
// false it is an empty object.
QJsonObject MediaRepositoryImpl::batchOps(const MediaBatchOps& ops) {
    QJsonObject json;
    if (ops.setShotAt)
        json.insert(QStringLiteral("set_shot_at"), ops.shotAt.value_or(QString()));
    if (ops.setDescription)
        json.insert(QStringLiteral("description"), ops.description.value_or(QString()));
    return json;
}

QCoro::Task<Result<MediaExifEntity>> MediaRepositoryImpl::getExif(qint64 mediaId) {
    // The local copy lets the lambda capture the pointer instead of `this`, so a running request
    // keeps the client alive even if the repository is released meanwhile.
    auto api = m_api;
    std::function<QCoro::Task<MediaExifEntity>()> call = [api, mediaId]() -> QCoro::Task<MediaExifEntity> {
        const MediaExifResponse response = co_await api->getExif(mediaId);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<MediaExifEntity>(std::move(call));
}

QCoro::Task<Result<MediaCopyBetweenResultEntity>>
MediaRepositoryImpl::copyBetweenAlbums(QList<qint64> ids, qint64 sourceAlbumId, qint64 targetAlbumId) {
    auto body = [ids, sourceAlbumId, targetAlbumId](Api api) -> QCoro::Task<MediaCopyBetweenResultEntity> {
        // The braces fill the record in field order, so source must stay before target; swapping
        // the two still compiles and would reverse the copy.
        CopyBetweenAlbumsRequest request{ids, sourceAlbumId, targetAlbumId};
        const BetweenAlbumsResponse response = co_await api->copyBetweenAlbums(std::move(request));
        // Each item keeps only its status, in the order of the answer; the media id, the reason,
        // the count and both albums are not passed on.
        QList<MediaCopyItemResultEntity> items;
        for (const auto& item : response.results)
            items.append(MediaCopyItemResultEntity(item.status));
        co_return MediaCopyBetweenResultEntity(std::move(items));
    };
    co_return co_await run<MediaCopyBetweenResultEntity>(m_api, body);
}

QCoro::Task<Result<MediaMoveBetweenResultEntity>>
MediaRepositoryImpl::moveBetweenAlbums(QList<qint64> ids, qint64 sourceAlbumId, qint64 targetAlbumId) {
    auto body = [ids, sourceAlbumId, targetAlbumId](Api api) -> QCoro::Task<MediaMoveBetweenResultEntity> {
        MoveBetweenAlbumsRequest request{ids, sourceAlbumId, targetAlbumId};
        const BetweenAlbumsResponse response = co_await api->moveBetweenAlbums(std::move(request));
        QList<MediaMoveItemResultEntity> items;
        for (const auto& item : response.results)
            items.append(MediaMoveItemResultEntity(item.mediaId, item.status));
        // The count is the one in the answer, not the length of items: three listed items with a
        // count of 2 arrive exactly so. Unlike the copy, each item keeps its media id.
        co_return MediaMoveBetweenResultEntity(response.count, std::move(items));
    };
    co_return co_await run<MediaMoveBetweenResultEntity>(m_api, body);
}

QCoro::Task<Result<MediaBatchResultEntity>> MediaRepositoryImpl::archive(QList<qint64> ids, bool archived,
                                                                         std::optional<qint64> familyId) {
    auto body = [ids, archived, familyId](Api api) -> QCoro::Task<MediaBatchResultEntity> {
        // The family id is a field of this record, so the same api call serves both cases; stack,
        // unstack and setPrimary work likewise.
        MediaArchiveRequest request{ids, archived, familyId};
        const MediaBatchResponse response = co_await api->archive(std::move(request));
        co_return toBatch(response);
    };
    co_return co_await run<MediaBatchResultEntity>(m_api, body);
}

QCoro::Task<Result<MediaStackResultEntity>> MediaRepositoryImpl::stack(QList<qint64> ids,
                                                                       std::optional<qint64> familyId) {
    auto body = [ids, familyId](Api api) -> QCoro::Task<MediaStackResultEntity> {
        MediaStackRequest request{ids, familyId};
        const MediaStackResponse response = co_await api->stack(std::move(request));
        co_return MediaStackResultEntity(response.stackId);
    };
    co_return co_await run<MediaStackResultEntity>(m_api, body);
}

QCoro::Task<Result<qint64>> MediaRepositoryImpl::unstack(qint64 stackId, std::optional<qint64> familyId) {
    auto body = [stackId, familyId](Api api) -> QCoro::Task<qint64> {
        MediaUnstackRequest request{stackId, familyId};
        const MediaUnstackResponse response = co_await api->unstack(std::move(request));
        co_return response.unstacked;
    };
    co_return co_await run<qint64>(m_api, body);
}

QCoro::Task<Result<MediaStackResultEntity>> MediaRepositoryImpl::setPrimary(qint64 memberId,
                                                                            std::optional<qint64> familyId) {
    auto body = [memberId, familyId](Api api) -> QCoro::Task<MediaStackResultEntity> {
        MediaSetPrimaryRequest request{memberId, familyId};
        // The caller names a member, not a stack; the id of the stack it belongs to is learned
        // from the answer.
        const MediaStackResponse response = co_await api->setPrimary(std::move(request));
        co_return MediaStackResultEntity(response.stackId);
    };
    co_return co_await run<MediaStackResultEntity>(m_api, body);
}

QCoro::Task<Result<MediaBatchResultEntity>> MediaRepositoryImpl::batchEdit(QList<qint64> ids,
                                                                           MediaBatchOps ops) {
    auto body = [ids, ops](Api api) -> QCoro::Task<MediaBatchResultEntity> {
        // batchOps is static, so the lambda can call it without capturing `this`.
        MediaBatchRequest request{ids, batchOps(ops)};
        const MediaBatchResponse response = co_await api->batch(std::move(request));
        co_return toBatch(response);
    };
    co_return co_await run<MediaBatchResultEntity>(m_api, body);
}

QCoro::Task<Result<MediaLocationEntity>> MediaRepositoryImpl::setLocation(qint64 mediaId,
                                                                          std::optional<qint64> geoPlaceId,
                                                                          std::optional<double> lat,
                                                                          std::optional<double> lon) {
    auto body = [mediaId, geoPlaceId, lat, lon](Api api) -> QCoro::Task<MediaLocationEntity> {
        // The request is built before the api is used, so an incomplete location sends nothing.
        // The throw sits inside the body, not ahead of run, so that it happens within the call
        // handed to makeRequest.
        const auto request = SetLocationRequest::build(geoPlaceId, lat, lon);
        if (!request)
            throw std::invalid_argument("a location needs a place or both coordinates");
        const MediaLocationResponse response = co_await api->setLocation(mediaId, *request);
        co_return MediaLocationResponseMapper::toEntity(response);
    };
    co_return co_await run<MediaLocationEntity>(m_api, body);
}

QCoro::Task<Result<EditVersionsEntity>> MediaRepositoryImpl::getEditVersions(qint64 mediaId) {
    auto body = [mediaId](Api api) -> QCoro::Task<EditVersionsEntity> {
        const EditVersionsResponse response = co_await api->getEditVersions(mediaId);
        co_return response.toEntity();
    };
    co_return co_await run<EditVersionsEntity>(m_api, body);
}

QCoro::Task<Result<qint64>> MediaRepositoryImpl::activateEditVersion(qint64 mediaId, qint64 versionNo) {
    auto body = [mediaId, versionNo](Api api) -> QCoro::Task<qint64> {
        // Version 3 is sent as {"version_no": 3}. Of the answer, only the active version goes back
        // to the caller.
        QJsonObject request{{QStringLiteral("version_no"), versionNo}};
        const EditMutationResponse response = co_await api->activateEditVersion(mediaId, std::move(request));
        co_return response.activeVersion;
    };
    co_return co_await run<qint64>(m_api, body);
}

QCoro::Task<Result<qint64>> MediaRepositoryImpl::deleteEditVersion(qint64 mediaId, qint64 editId) {
    auto body = [mediaId, editId](Api api) -> QCoro::Task<qint64> {
        // The id is the editId of a version entry, not its versionNo; both are qint64, so the
        // compiler does not catch a mix-up. An entry may carry no editId, which leaves nothing to
        // pass here.
        const EditMutationResponse response = co_await api->deleteEditVersion(mediaId, editId);
        co_return response.activeVersion;
    };
    co_return co_await run<qint64>(m_api, body);
}

QCoro::Task<Result<MediaBatchResultEntity>>
MediaRepositoryImpl::deleteMedia(QList<qint64> ids, bool expandStacks, std::optional<qint64> familyId) {
    auto body = [ids, expandStacks, familyId](Api api) -> QCoro::Task<MediaBatchResultEntity> {
        MediaDeleteRequest request{ids, expandStacks};
        MediaBatchResponse response;
        // This tests presence, not value: a familyId of 7 leads to familyDelete(7, ...), and 0
        // would take the family route too. The id is not part of the request record, so it has to
        // be passed separately. Both branches move the request, which works because only one of
        // them runs.
        if (familyId)
            response = co_await api->familyDelete(*familyId, std::move(request));
        else
            response = co_await api->deleteMedia(std::move(request));
        co_return toBatch(response);
    };
    co_return co_await run<MediaBatchResultEntity>(m_api, body);
}

QCoro::Task<Result<MediaTrashEntity>> MediaRepositoryImpl::getTrash(qint64 limit, qint64 offset,
                                                                    std::optional<qint64> familyId) {
    auto body = [limit, offset, familyId](Api api) -> QCoro::Task<MediaTrashEntity> {
        MediaTrashResponse response;
        if (familyId)
            response = co_await api->getFamilyTrash(*familyId, limit, offset);
        else
            response = co_await api->getTrash(limit, offset);
        // The files keep the order of the answer. The total is taken from the answer and not from
        // the length of this list, because limit and offset make the list one page only.
        QList<MediaFilePtr> files;
        for (const auto& file : response.files)
            files.append(file.toEntity());
        co_return MediaTrashEntity(std::move(files), response.total, response.retentionDays,
                                   response.autoPurgeEnabled);
    };
    co_return co_await run<MediaTrashEntity>(m_api, body);
}

QCoro::Task<Result<MediaBatchResultEntity>> MediaRepositoryImpl::restore(QList<qint64> ids,
                                                                         std::optional<qint64> familyId) {
    auto body = [ids, familyId](Api api) -> QCoro::Task<MediaBatchResultEntity> {
        // A restore always brings back whole stacks.
        MediaRestoreRequest request{ids, true};
        MediaBatchResponse response;
        if (familyId)
            response = co_await api->familyRestore(*familyId, std::move(request));
        else
            response = co_await api->restore(std::move(request));
        co_return toBatch(response);
    };
    co_return co_await run<MediaBatchResultEntity>(m_api, body);
}

QCoro::Task<Result<MediaBatchResultEntity>> MediaRepositoryImpl::purge(QList<qint64> ids,
                                                                       std::optional<qint64> familyId) {
    auto body = [ids, familyId](Api api) -> QCoro::Task<MediaBatchResultEntity> {
        // The record carries the ids alone; unlike delete and restore, a purge sends no
        // "expand_stacks" key.
        MediaPurgeRequest request{ids};
        MediaBatchResponse response;
        if (familyId)
            response = co_await api->familyPurge(*familyId, std::move(request));
        else
            response = co_await api->purge(std::move(request));
        co_return toBatch(response);
    };
    co_return co_await run<MediaBatchResultEntity>(m_api, body);
}

QCoro::Task<Result<MediaBatchResultEntity>> MediaRepositoryImpl::emptyTrash(std::optional<qint64> familyId) {
    auto body = [familyId](Api api) -> QCoro::Task<MediaBatchResultEntity> {
        MediaBatchResponse response;
        if (familyId)
            response = co_await api->familyEmptyTrash(*familyId);
        else
            response = co_await api->emptyTrash();
        co_return toBatch(response);
    };
    co_return co_await run<MediaBatchResultEntity>(m_api, body);
}

QCoro::Task<Result<QuarantineRestoreCheckEntity>>
MediaRepositoryImpl::quarantineRestoreCheck(std::optional<qint64> since, std::optional<qint64> familyId) {
    auto body = [since, familyId](Api api) -> QCoro::Task<QuarantineRestoreCheckEntity> {
        // quarantineRestore takes the same two arguments, so the check describes a later restore
        // only if both get identical values.
        QuarantineRestoreRequest request{since};
        QuarantineRestoreCheckResponse response;
        if (familyId)
            response = co_await api->familyQuarantineRestoreCheck(*familyId, std::move(request));
        else
            response = co_await api->quarantineRestoreCheck(std::move(request));
        // canRestore is passed on as answered, not worked out from the byte counts. The used
        // bytes, the quota and the unlimited flag stay behind.
        co_return QuarantineRestoreCheckEntity(response.canRestore, response.files, response.restoreBytes,
                                               response.availableBytes);
    };
    co_return co_await run<QuarantineRestoreCheckEntity>(m_api, body);
}

QCoro::Task<Result<MediaBatchResultEntity>>
MediaRepositoryImpl::quarantineRestore(std::optional<qint64> since, std::optional<qint64> familyId) {
    auto body = [since, familyId](Api api) -> QCoro::Task<MediaBatchResultEntity> {
        // The restore does not run the check itself; a caller that wants to know the outcome
        // beforehand calls quarantineRestoreCheck first.
        QuarantineRestoreRequest request{since};
        MediaBatchResponse response;
        if (familyId)
            response = co_await api->familyQuarantineRestore(*familyId, std::move(request));
        else
            response = co_await api->quarantineRestore(std::move(request));
        co_return toBatch(response);
    };
    co_return co_await run<MediaBatchResultEntity>(m_api, body);
}
