/*
 * Declares the server-backed timeline repository, which forwards to a shared TimelineApi and hands
 * back domain values wrapped in Result. It keeps nothing between calls, so each call goes to the
 * api anew.
 */
#pragma once

#include "data/timeline/timeline_api.h"
#include "domain/timeline/timeline_repository.h"

#include <memory>

class TimelineRepositoryImpl : public ITimelineRepository {
public:
    /* api must not be null: the methods use it without a check. */
    explicit TimelineRepositoryImpl(std::shared_ptr<TimelineApi> api)
        : m_api(std::move(api)) {}

    QCoro::Task<Result<MemoriesFeedEntity>> getMemories() override;
    QCoro::Task<Result<MemoriesFeedEntity>> getFamilyMemories(qint64 familyId) override;
    /* From here on an absent familyId means the personal space, while the two feed calls above
       have a method for each space. */
    QCoro::Task<Result<MemoryDetailEntity>> getMemoryDetail(std::optional<qint64> familyId,
                                                            qint64 memoryId) override;
    QCoro::Task<Result<qint64>> createMemory(std::optional<qint64> familyId, std::optional<QString> title,
                                             QList<qint64> fileIds, std::optional<qint64> coverFileId,
                                             std::optional<qint64> fromMemoryId,
                                             std::optional<qint64> musicTrackId) override;
    /* There is no fromMemoryId here, since only a new memory can start from another one. */
    QCoro::Task<Result<qint64>> updateMemory(std::optional<qint64> familyId, qint64 memoryId,
                                             std::optional<QString> title, QList<qint64> fileIds,
                                             std::optional<qint64> coverFileId,
                                             std::optional<qint64> musicTrackId) override;
    QCoro::Task<Result<qint64>> deleteMemory(std::optional<qint64> familyId, qint64 memoryId) override;
    QCoro::Task<Result<MemoryVideoStatusEntity>> requestMemoryVideo(std::optional<qint64> familyId,
                                                                    qint64 memoryId) override;
    QCoro::Task<Result<MemoryVideoStatusEntity>> getMemoryVideoStatus(std::optional<qint64> familyId,
                                                                      qint64 memoryId) override;
    QCoro::Task<Result<QList<TimelineBucketEntity>>> getBuckets(TimelineGranularity granularity,
                                                                int type) override;

private:
    /* Shared so that a running task can hold its own reference and finish even if this repository
       is destroyed first. */
    std::shared_ptr<TimelineApi> m_api;
};
