#pragma once

#include "core/network/api_base.h"
#include "data/memory_audio/memory_audio_models.h"

#include <QCoroTask>

#include <chrono>

// The typed client of the music library ("/memory-audio"). The family form of each call only adds
// the query value "family_id". Throws TransportError and DecodeError; the repository wraps them.
class MemoryAudioApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~MemoryAudioApi() = default;

    // The server stores and probes the file before it answers.
    static constexpr std::chrono::minutes kUploadAnswerTimeout{10};

    // GET "/memory-audio/selectable".
    QCoro::Task<MemoryAudioTracksResponse> getSelectable(std::optional<qint64> familyId);
    // POST "/memory-audio/upload": a multipart form with one part "file" streamed from filePath, named
    // by the path's last segment, without a type of its own.
    QCoro::Task<MemoryAudioUploadResponse> upload(QString filePath, std::optional<qint64> familyId);
    // POST "/memory-audio/{id}/delete" without a body; the answer is not read.
    QCoro::Task<void> delete_(qint64 trackId, std::optional<qint64> familyId);

private:
    static QUrlQuery familyQuery(std::optional<qint64> familyId);
};
