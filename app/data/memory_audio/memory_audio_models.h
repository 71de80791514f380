#pragma once

#include "domain/memory_audio/memory_audio_entities.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The wire records of the music library, read leniently: a missing, null or mistyped value takes its
// default, numbers of any JSON kind are truncated.

struct MemoryAudioTrack {
    qint64 id = 0;
    QString title;
    QString url;
    std::optional<qint64> durationSec;
    bool isUserUploaded = false;
    std::optional<qint64> familyId; // read, never carried on

    static MemoryAudioTrack fromJson(const QJsonObject& json);
    MemoryAudioTrackEntity toEntity() const { return {id, title, url, durationSec, isUserUploaded}; }
};

struct MemoryAudioTracksResponse {
    QList<MemoryAudioTrack> tracks; // in the answer's order

    static MemoryAudioTracksResponse fromJson(const QJsonObject& json);
    QList<MemoryAudioTrackEntity> toEntities() const;
};

struct MemoryAudioUploadResponse {
    std::optional<bool> success;
    qint64 id = 0; // the new track; 0 when the answer has none
    std::optional<QString> title;

    static MemoryAudioUploadResponse fromJson(const QJsonObject& json);
};
