#pragma once

#include "data/global_gallery/media_file_model.h"
#include "domain/timeline/memory_entities.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The wire records of the memory endpoints. fromJson throws DecodeError for a value of the wrong JSON
// kind, which makes the whole answer unreadable; toJson writes absent values as null.

struct Memory {
    qint64 id = 0;
    std::optional<QString> type;
    std::optional<QString> title;
    std::optional<MediaFile> cover;
    std::optional<QString> audioUrl;
    std::optional<bool> isDateBased; // stays absent when the server leaves it out
    qint64 year = 0;
    qint64 yearsAgo = 0;
    QList<MediaFile> files;
    bool isUserCreated = false;
    bool canEdit = false;

    static Memory fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    MemoryEntity toEntity() const;
};

struct MemoriesResponse {
    QList<Memory> memories;
    qint64 generationVersion = 0;

    static MemoriesResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    MemoriesFeedEntity toEntity() const;
};

struct MemoryDetailResponse {
    qint64 id = 0;
    std::optional<QString> type;
    std::optional<QString> title;
    bool isUserCreated = false;
    std::optional<qint64> familyId;
    std::optional<qint64> coverFileId;
    std::optional<qint64> audioTrackId;
    QList<MediaFile> files;

    static MemoryDetailResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    MemoryDetailEntity toEntity() const;
};

// The body of a create or an update: "file_ids" always, the other keys only when given.
struct MemoryMutationRequest {
    std::optional<QString> title;
    QList<qint64> fileIds; // in frame order
    std::optional<qint64> coverFileId;
    std::optional<qint64> fromMemoryId; // create only
    std::optional<qint64> audioTrackId; // absent: the server chooses the music

    QJsonObject toJson() const;
};

struct MemoryMutationResponse {
    qint64 id = 0;
    bool deleted = false;

    static MemoryMutationResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct MemoryVideoStatusResponse {
    MemoryVideoStatus status = MemoryVideoStatus::none;
    bool ready = false;
    std::optional<qint64> memoryVideoId;
    std::optional<qint64> durationSec;
    std::optional<QString> downloadUrl;

    static MemoryVideoStatusResponse fromJson(const QJsonObject& json);
    MemoryVideoStatusEntity toEntity() const { return {status, ready, downloadUrl}; }
};

struct TimelineBucket {
    QString date;
    qint64 count = 0;

    static TimelineBucket fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    TimelineBucketEntity toEntity() const { return {date, count}; }
};

struct TimelineBucketsResponse {
    QString granularity = QStringLiteral("day");
    QList<TimelineBucket> buckets;

    static TimelineBucketsResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QList<TimelineBucketEntity> toEntity() const;
};
