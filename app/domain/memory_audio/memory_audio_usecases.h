/*
 * Declares the use cases for listing, uploading and deleting a memory's music tracks, each with
 * its own parameter struct.
 */
#pragma once

#include "core/di/repository_usecase.h"
#include "domain/memory_audio/memory_audio_repository.h"

struct GetSelectableTracksParams {
    std::optional<qint64> familyId; // absent: the personal space
};
struct UploadMemoryTrackParams {
    QString filePath; // the absolute path of the file on this computer
    std::optional<qint64> familyId;
};
// A trackId left at 0 is forwarded, not refused, so fill it in from a listed track whose
// isUserUploaded is true.
struct DeleteMemoryTrackParams {
    qint64 trackId = 0;
    std::optional<qint64> familyId;
};

QUILLANE_REPOSITORY_USECASE(GetSelectableTracksUsecase, IMemoryAudioRepository, QList<MemoryAudioTrackEntity>,
                            GetSelectableTracksParams)
QUILLANE_REPOSITORY_USECASE(UploadMemoryTrackUsecase, IMemoryAudioRepository, qint64, UploadMemoryTrackParams)
QUILLANE_REPOSITORY_USECASE(DeleteMemoryTrackUsecase, IMemoryAudioRepository, void, DeleteMemoryTrackParams)
