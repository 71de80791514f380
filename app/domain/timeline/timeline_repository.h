#pragma once

#include "core/error/result.h"
#include "domain/timeline/memory_entities.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The memories of the personal space and of the families, and the day counts of the timeline. Every
// operation yields a Failure or its value; an absent family id is the personal space.
class ITimelineRepository {
public:
    virtual ~ITimelineRepository() = default;

    virtual QCoro::Task<Result<MemoriesFeedEntity>> getMemories() = 0;
    virtual QCoro::Task<Result<MemoriesFeedEntity>> getFamilyMemories(qint64 familyId) = 0;
    virtual QCoro::Task<Result<MemoryDetailEntity>> getMemoryDetail(std::optional<qint64> familyId,
                                                                    qint64 memoryId) = 0;
    // Each yields the id the server answered with (the new memory's for a create).
    virtual QCoro::Task<Result<qint64>> createMemory(std::optional<qint64> familyId, std::optional<QString> title,
                                                     QList<qint64> fileIds, std::optional<qint64> coverFileId,
                                                     std::optional<qint64> fromMemoryId,
                                                     std::optional<qint64> musicTrackId) = 0;
    virtual QCoro::Task<Result<qint64>> updateMemory(std::optional<qint64> familyId, qint64 memoryId,
                                                     std::optional<QString> title, QList<qint64> fileIds,
                                                     std::optional<qint64> coverFileId,
                                                     std::optional<qint64> musicTrackId) = 0;
    virtual QCoro::Task<Result<qint64>> deleteMemory(std::optional<qint64> familyId, qint64 memoryId) = 0;
    virtual QCoro::Task<Result<MemoryVideoStatusEntity>> requestMemoryVideo(std::optional<qint64> familyId,
                                                                            qint64 memoryId) = 0;
    virtual QCoro::Task<Result<MemoryVideoStatusEntity>> getMemoryVideoStatus(std::optional<qint64> familyId,
                                                                              qint64 memoryId) = 0;
    virtual QCoro::Task<Result<QList<TimelineBucketEntity>>> getBuckets(TimelineGranularity granularity,
                                                                        int type) = 0;
};
