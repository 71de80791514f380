/*
 * Implements the domain's realtime and job repositories over the typed API clients. Both share
 * ownership of their client, so a call can copy the pointer and keep the client alive while it
 * waits.
 */
#pragma once

#include "data/realtime/realtime_api.h"
#include "domain/realtime/realtime_repositories.h"

class RealtimeRepositoryImpl : public IRealtimeRepository {
public:
    explicit RealtimeRepositoryImpl(std::shared_ptr<RealtimeApi> api) : m_api(std::move(api)) {}
    QCoro::Task<Result<RealtimeTokenEntity>> getToken() override;

private:
    std::shared_ptr<RealtimeApi> m_api;
};

class JobsRepositoryImpl : public IJobsRepository {
public:
    explicit JobsRepositoryImpl(std::shared_ptr<JobsApi> api) : m_api(std::move(api)) {}
    QCoro::Task<Result<QList<JobStatusEntity>>> getThumbStatuses(QList<qint64> mediaIds) override;

private:
    std::shared_ptr<JobsApi> m_api;
};
