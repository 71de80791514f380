/*
 * Serves the domain's music library interface from the HTTP api. Each method packs its api call
 * into a coroutine and passes it to makeRequest, which delivers the outcome as a Result. Wire
 * records stay inside that coroutine: callers see entities, an id or nothing but success.
 */
#include "data/memory_audio/memory_audio_repository_impl.h"

#include "core/error/make_request.h"

// Each call captures the api by value (the task may outlive the caller's frame) and names every task
// before awaiting it: GCC 12 mishandles temporaries inside co_await expressions.

QCoro::Task<Result<QList<MemoryAudioTrackEntity>>>
MemoryAudioRepositoryImpl::getSelectableTracks(std::optional<qint64> familyId) {
    // Capturing a copy of the pointer, not `this`, frees the call from the repository's lifetime.
    auto api = m_api;
    std::function<QCoro::Task<QList<MemoryAudioTrackEntity>>()> call =
        [api, familyId]() -> QCoro::Task<QList<MemoryAudioTrackEntity>> {
        auto listing = api->getSelectable(familyId);
        const MemoryAudioTracksResponse response = co_await std::move(listing);
        co_return response.toEntities();
    };
    co_return co_await makeRequest<QList<MemoryAudioTrackEntity>>(std::move(call));
}

QCoro::Task<Result<qint64>> MemoryAudioRepositoryImpl::uploadTrack(std::optional<qint64> familyId, QString filePath) {
    auto api = m_api;
    std::function<QCoro::Task<qint64>()> call = [api, familyId, filePath]() -> QCoro::Task<qint64> {
        // The api takes the path first and the family second, the reverse of this method.
        auto uploading = api->upload(filePath, familyId);
        const MemoryAudioUploadResponse response = co_await std::move(uploading);
        // Just the id is passed on, so an answer without one comes out as 0; the record's success
        // flag and title are dropped.
        co_return qint64(response.id);
    };
    co_return co_await makeRequest<qint64>(std::move(call));
}

QCoro::Task<Result<void>> MemoryAudioRepositoryImpl::deleteTrack(std::optional<qint64> familyId, qint64 trackId) {
    auto api = m_api;
    std::function<QCoro::Task<void>()> call = [api, familyId, trackId]() -> QCoro::Task<void> {
        auto deleting = api->delete_(trackId, familyId);
        co_await std::move(deleting);
    };
    co_return co_await makeRequest<void>(std::move(call));
}
