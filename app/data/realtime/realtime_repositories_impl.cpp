/*
 * Runs the realtime and job calls through makeRequest, which hands the caller a Result. The wire
 * answer is converted to domain entities inside the wrapped call, so request and conversion share
 * one wrapper.
 */
#include "data/realtime/realtime_repositories_impl.h"

#include "core/error/make_request.h"

#include <QStringList>

QCoro::Task<Result<RealtimeTokenEntity>> RealtimeRepositoryImpl::getToken() {
    auto api = m_api;
    // Named first: GCC 12 destroys a temporary std::function inside co_await twice.
    std::function<QCoro::Task<RealtimeTokenEntity>()> call = [api]() -> QCoro::Task<RealtimeTokenEntity> {
        const RealtimeTokenResponse response = co_await api->getToken();
        co_return response.toEntity();
    };
    co_return co_await makeRequest<RealtimeTokenEntity>(std::move(call));
}

QCoro::Task<Result<QList<JobStatusEntity>>> JobsRepositoryImpl::getThumbStatuses(QList<qint64> mediaIds) {
    QStringList ids;
    // Ids past kMaxIdsPerRequest are left out, not sent in a second request, so the answer covers
    // the first ones only. An empty list still sends a request.
    for (qsizetype i = 0; i < mediaIds.size() && i < kMaxIdsPerRequest; ++i)
        ids << QString::number(mediaIds.at(i));
    auto api = m_api;
    // The ids 7, 8 and 9 become the single query value 7,8,9.
    const QString joined = ids.join(QLatin1Char(','));
    std::function<QCoro::Task<QList<JobStatusEntity>>()> call = [api, joined]() -> QCoro::Task<QList<JobStatusEntity>> {
        const JobsStatusResponse response = co_await api->getStatus(joined);
        QList<JobStatusEntity> statuses;
        for (const JobStatusItem& item : response.items)
            statuses << JobStatusEntity{item.mediaFileId, item.status};
        co_return statuses;
    };
    co_return co_await makeRequest<QList<JobStatusEntity>>(std::move(call));
}
