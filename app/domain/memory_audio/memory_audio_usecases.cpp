/*
 * Forwards the music library operations to the repository without checking the parameters, so bad
 * input shows up as the repository's Failure.
 */
#include "domain/memory_audio/memory_audio_usecases.h"

// Each names the repository's task before awaiting it: GCC 12 mishandles temporaries inside co_await.

QCoro::Task<Result<QList<MemoryAudioTrackEntity>>> GetSelectableTracksUsecase::operator()(GetSelectableTracksParams params) {
    // The local copy keeps the repository alive while the call is suspended, even if this use case
    // is destroyed meanwhile.
    auto repository = m_repository;
    auto listing = repository->getSelectableTracks(params.familyId);
    co_return co_await std::move(listing);
}

QCoro::Task<Result<qint64>> UploadMemoryTrackUsecase::operator()(UploadMemoryTrackParams params) {
    auto repository = m_repository;
    // The repository takes the family id first, the reverse of the parameter struct.
    auto uploading = repository->uploadTrack(params.familyId, params.filePath);
    co_return co_await std::move(uploading);
}

QCoro::Task<Result<void>> DeleteMemoryTrackUsecase::operator()(DeleteMemoryTrackParams params) {
    auto repository = m_repository;
    auto deleting = repository->deleteTrack(params.familyId, params.trackId);
    co_return co_await std::move(deleting);
}
