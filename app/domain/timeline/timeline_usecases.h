/*
 * Declares the callable objects through which timeline data is read and changed, together with the
 * parameter structs they take. A caller fills a struct, calls the object and awaits the task,
 * which yields a Failure or the value. The objects share one repository through their common base
 * and keep no state of their own between calls.
 */
#pragma once

#include "domain/timeline/timeline_repository.h"

#include <memory>

// One use case per memory operation; each hands its parameters to the repository unchanged.

struct GetMemoriesParams {
    // The use case does not read this field when it picks the repository call.
    int memoryType = 0; // always 0 on the wire
    std::optional<qint64> familyId;
};
struct GetMemoryDetailParams {
    qint64 memoryId = 0;
    std::optional<qint64> familyId;
};
// Absent optionals are passed on as absent; no default title or cover is filled in on the way to
// the repository.
struct CreateMemoryParams {
    std::optional<qint64> familyId;
    std::optional<QString> title;
    QList<qint64> fileIds; // in frame order
    std::optional<qint64> coverFileId;
    std::optional<qint64> fromMemoryId; // the server memory a new one is copied from
    std::optional<qint64> musicTrackId; // absent: the server chooses the music
};
// Unlike a create there is no source memory here, since memoryId already names the memory to
// change.
struct UpdateMemoryParams {
    qint64 memoryId = 0;
    std::optional<qint64> familyId;
    std::optional<QString> title;
    QList<qint64> fileIds;
    std::optional<qint64> coverFileId;
    std::optional<qint64> musicTrackId;
};
struct DeleteMemoryParams {
    qint64 memoryId = 0;
    std::optional<qint64> familyId;
};
// Serves both the request for a video and the query for its status, so the two calls name the
// memory in the same way.
struct MemoryVideoParams {
    qint64 memoryId = 0;
    std::optional<qint64> familyId;
};
struct GetTimelineBucketsParams {
    TimelineGranularity granularity = TimelineGranularity::day;
    int type = 0;
};

// Subclasses inherit this constructor with a using declaration, so a new use case needs just its
// call operator. The call operators are virtual too, so a subclass can replace one behind the same
// type.
class TimelineUsecaseBase {
public:
    explicit TimelineUsecaseBase(std::shared_ptr<ITimelineRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~TimelineUsecaseBase() = default;

protected:
    // Shared ownership keeps the repository alive as long as a use case holds it.
    std::shared_ptr<ITimelineRepository> m_repository;
};

class GetMemoriesUsecase : public TimelineUsecaseBase {
public:
    using TimelineUsecaseBase::TimelineUsecaseBase;
    // The personal feed without a family id, else that family's.
    virtual QCoro::Task<Result<MemoriesFeedEntity>> operator()(GetMemoriesParams params);
};

class GetMemoryDetailUsecase : public TimelineUsecaseBase {
public:
    using TimelineUsecaseBase::TimelineUsecaseBase;
    virtual QCoro::Task<Result<MemoryDetailEntity>> operator()(GetMemoryDetailParams params);
};

class CreateMemoryUsecase : public TimelineUsecaseBase {
public:
    using TimelineUsecaseBase::TimelineUsecaseBase;
    virtual QCoro::Task<Result<qint64>> operator()(CreateMemoryParams params);
};

class UpdateMemoryUsecase : public TimelineUsecaseBase {
public:
    using TimelineUsecaseBase::TimelineUsecaseBase;
    virtual QCoro::Task<Result<qint64>> operator()(UpdateMemoryParams params);
};

class DeleteMemoryUsecase : public TimelineUsecaseBase {
public:
    using TimelineUsecaseBase::TimelineUsecaseBase;
    virtual QCoro::Task<Result<qint64>> operator()(DeleteMemoryParams params);
};

class RequestMemoryVideoUsecase : public TimelineUsecaseBase {
public:
    using TimelineUsecaseBase::TimelineUsecaseBase;
    virtual QCoro::Task<Result<MemoryVideoStatusEntity>> operator()(MemoryVideoParams params);
};

class GetMemoryVideoStatusUsecase : public TimelineUsecaseBase {
public:
    using TimelineUsecaseBase::TimelineUsecaseBase;
    virtual QCoro::Task<Result<MemoryVideoStatusEntity>> operator()(MemoryVideoParams params);
};

class GetTimelineBucketsUsecase : public TimelineUsecaseBase {
public:
    using TimelineUsecaseBase::TimelineUsecaseBase;
    // Always the days of type 0, whatever the parameters say.
    virtual QCoro::Task<Result<QList<TimelineBucketEntity>>> operator()(GetTimelineBucketsParams params);
};
