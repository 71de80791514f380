#pragma once

#include "core/error/result.h"
#include "domain/memory_audio/memory_audio_entities.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The music library of the personal space (no family id) or of one family. Every operation yields a
// Failure or its value; nothing is stored on this computer.
class IMemoryAudioRepository {
public:
    virtual ~IMemoryAudioRepository() = default;
    // In the server's order.
    virtual QCoro::Task<Result<QList<MemoryAudioTrackEntity>>> getSelectableTracks(std::optional<qint64> familyId) = 0;
    // Streams the file at filePath to the library; yields the new track's id (0 when the server gave none).
    virtual QCoro::Task<Result<qint64>> uploadTrack(std::optional<qint64> familyId, QString filePath) = 0;
    virtual QCoro::Task<Result<void>> deleteTrack(std::optional<qint64> familyId, qint64 trackId) = 0;
};
