/*
 * Stands between the domain and TimelineApi. Each method packs one server call into a lambda for
 * makeRequest; the lambda awaits the wire record and returns a domain entity or a plain id, and
 * makeRequest delivers the outcome as a Result. Where the family id is optional, its presence
 * picks the family or the personal call of the api.
 */
#include "data/timeline/timeline_repository_impl.h"

#include "core/error/make_request.h"

// Each call captures the api by value: the task may outlive the caller's frame. The methods are plain
// functions handing on makeRequest's task, so no temporary sits inside a co_await (GCC 12).

QCoro::Task<Result<MemoriesFeedEntity>> TimelineRepositoryImpl::getMemories() {
    auto api = m_api;
    // The lambda is itself a coroutine, and its captures live in the closure object, not in the
    // coroutine frame. It therefore relies on makeRequest to hold the closure until the task has
    // ended.
    return makeRequest<MemoriesFeedEntity>([api]() -> QCoro::Task<MemoriesFeedEntity> {
        const MemoriesResponse response = co_await api->getMemories();
        // The conversion happens inside the lambda, so the wire record never leaves this layer.
        co_return response.toEntity();
    });
}

QCoro::Task<Result<MemoriesFeedEntity>> TimelineRepositoryImpl::getFamilyMemories(qint64 familyId) {
    auto api = m_api;
    // familyId is captured by value as well, because the parameter is gone once this plain
    // function returns.
    return makeRequest<MemoriesFeedEntity>([api, familyId]() -> QCoro::Task<MemoriesFeedEntity> {
        const MemoriesResponse response = co_await api->getFamilyMemories(familyId);
        co_return response.toEntity();
    });
}

QCoro::Task<Result<MemoryDetailEntity>> TimelineRepositoryImpl::getMemoryDetail(std::optional<qint64> familyId,
                                                                                qint64 memoryId) {
    auto api = m_api;
    return makeRequest<MemoryDetailEntity>([api, familyId, memoryId]() -> QCoro::Task<MemoryDetailEntity> {
        // Declared ahead of the branch so that both calls fill the same record and share one
        // conversion.
        MemoryDetailResponse response;
        if (familyId)
            response = co_await api->getFamilyMemory(*familyId, memoryId);
        else
            response = co_await api->getMemory(memoryId);
        co_return response.toEntity();
    });
}

QCoro::Task<Result<qint64>> TimelineRepositoryImpl::createMemory(std::optional<qint64> familyId,
                                                                 std::optional<QString> title, QList<qint64> fileIds,
                                                                 std::optional<qint64> coverFileId,
                                                                 std::optional<qint64> fromMemoryId,
                                                                 std::optional<qint64> musicTrackId) {
    auto api = m_api;
    // The fields are filled by position: title, fileIds, coverFileId, fromMemoryId, audioTrackId.
    // The last three have the same type, so swapping two of them would still compile and send the
    // wrong ids. musicTrackId lands in audioTrackId and, when absent, leaves the choice of music
    // to the server.
    const MemoryMutationRequest body{std::move(title), std::move(fileIds), coverFileId, fromMemoryId, musicTrackId};
    // body is captured as a copy, and the api methods take it by value, so each call gets a
    // request of its own.
    return makeRequest<qint64>([api, familyId, body]() -> QCoro::Task<qint64> {
        MemoryMutationResponse response;
        if (familyId)
            response = co_await api->createFamilyMemory(*familyId, body);
        else
            response = co_await api->createMemory(body);
        // Only the id of the answer goes on to the domain.
        co_return qint64(response.id);
    });
}

// The file list is part of every update: an empty fileIds is still sent as "file_ids", while an
// absent title, cover or track leaves its key out.
QCoro::Task<Result<qint64>> TimelineRepositoryImpl::updateMemory(std::optional<qint64> familyId, qint64 memoryId,
                                                                 std::optional<QString> title, QList<qint64> fileIds,
                                                                 std::optional<qint64> coverFileId,
                                                                 std::optional<qint64> musicTrackId) {
    auto api = m_api;
    // The std::nullopt holds the place of fromMemoryId. Without it, a musicTrackId of 5 would
    // slide into that field, be dropped by TimelineApi::update, and never reach the server as the
    // track.
    const MemoryMutationRequest body{std::move(title), std::move(fileIds), coverFileId, std::nullopt, musicTrackId};
    return makeRequest<qint64>([api, familyId, memoryId, body]() -> QCoro::Task<qint64> {
        MemoryMutationResponse response;
        if (familyId)
            response = co_await api->updateFamilyMemory(*familyId, memoryId, body);
        else
            response = co_await api->updateMemory(memoryId, body);
        co_return qint64(response.id);
    });
}

QCoro::Task<Result<qint64>> TimelineRepositoryImpl::deleteMemory(std::optional<qint64> familyId, qint64 memoryId) {
    auto api = m_api;
    return makeRequest<qint64>([api, familyId, memoryId]() -> QCoro::Task<qint64> {
        MemoryMutationResponse response;
        if (familyId)
            response = co_await api->deleteFamilyMemory(*familyId, memoryId);
        else
            response = co_await api->deleteMemory(memoryId);
        // This is the id the server answered with, not the memoryId that was passed in.
        co_return qint64(response.id);
    });
}

QCoro::Task<Result<MemoryVideoStatusEntity>>
TimelineRepositoryImpl::requestMemoryVideo(std::optional<qint64> familyId, qint64 memoryId) {
    auto api = m_api;
    return makeRequest<MemoryVideoStatusEntity>([api, familyId, memoryId]() -> QCoro::Task<MemoryVideoStatusEntity> {
        MemoryVideoStatusResponse response;
        if (familyId)
            response = co_await api->requestFamilyMemoryVideo(*familyId, memoryId);
        else
            response = co_await api->requestMemoryVideo(memoryId);
        // The entity takes over status, ready and downloadUrl; memoryVideoId and durationSec end
        // here.
        co_return response.toEntity();
    });
}

// Reads the state once and doesn't wait for the video to be ready; a caller that wants to follow
// it has to call again.
QCoro::Task<Result<MemoryVideoStatusEntity>>
TimelineRepositoryImpl::getMemoryVideoStatus(std::optional<qint64> familyId, qint64 memoryId) {
    auto api = m_api;
    return makeRequest<MemoryVideoStatusEntity>([api, familyId, memoryId]() -> QCoro::Task<MemoryVideoStatusEntity> {
        MemoryVideoStatusResponse response;
        if (familyId)
            response = co_await api->getFamilyMemoryVideoStatus(*familyId, memoryId);
        else
            response = co_await api->getMemoryVideoStatus(memoryId);
        co_return response.toEntity();
    });
}

// Both parameters are unnamed because they are not read: every granularity and type yields the
// same day buckets.
QCoro::Task<Result<QList<TimelineBucketEntity>>> TimelineRepositoryImpl::getBuckets(TimelineGranularity, int) {
    // The server knows only days of type 0.
    auto api = m_api;
    return makeRequest<QList<TimelineBucketEntity>>([api]() -> QCoro::Task<QList<TimelineBucketEntity>> {
        const TimelineBucketsResponse response = co_await api->getBuckets();
        // Only the list of dates and counts is returned; the granularity named in the answer is
        // not passed on.
        co_return response.toEntity();
    });
}
