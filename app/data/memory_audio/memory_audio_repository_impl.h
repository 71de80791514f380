/*
 * Declares the repository that answers the domain's music library interface through
 * MemoryAudioApi.
 */
#pragma once

#include "data/memory_audio/memory_audio_api.h"
#include "domain/memory_audio/memory_audio_repository.h"

#include <memory>

class MemoryAudioRepositoryImpl : public IMemoryAudioRepository {
public:
    explicit MemoryAudioRepositoryImpl(std::shared_ptr<MemoryAudioApi> api)
        : m_api(std::move(api)) {}

    QCoro::Task<Result<QList<MemoryAudioTrackEntity>>> getSelectableTracks(std::optional<qint64> familyId) override;
    QCoro::Task<Result<qint64>> uploadTrack(std::optional<qint64> familyId, QString filePath) override;
    QCoro::Task<Result<void>> deleteTrack(std::optional<qint64> familyId, qint64 trackId) override;

private:
    /* Every call copies this pointer before it starts, so a pending call keeps the api alive even
       after the repository is gone. */
    std::shared_ptr<MemoryAudioApi> m_api;
};
