/*
 * Reads the realtime token and the thumbnail states of media behind abstract repositories; the
 * token use case adds no logic of its own.
 */
#pragma once

#include "core/error/result.h"
#include "domain/realtime/realtime_entities.h"

#include <QCoroTask>
#include <QList>
#include <memory>

class IRealtimeRepository {
public:
    virtual ~IRealtimeRepository() = default;
    virtual QCoro::Task<Result<RealtimeTokenEntity>> getToken() = 0;
};

class IJobsRepository {
public:
    // With 450 ids, one request covers the first 200, so a caller has to ask for the other 250 in
    // further calls.
    static constexpr int kMaxIdsPerRequest = 200;
    virtual ~IJobsRepository() = default;
    // Asks for the first 200 ids of the list, in their order.
    virtual QCoro::Task<Result<QList<JobStatusEntity>>> getThumbStatuses(QList<qint64> mediaIds) = 0;
};

class GetRealtimeTokenUsecase {
public:
    explicit GetRealtimeTokenUsecase(std::shared_ptr<IRealtimeRepository> repository) : m_repository(std::move(repository)) {}
    virtual ~GetRealtimeTokenUsecase() = default;
    virtual QCoro::Task<Result<RealtimeTokenEntity>> operator()() { return m_repository->getToken(); }

private:
    std::shared_ptr<IRealtimeRepository> m_repository;
};
