#include "data/shares/shares_repository_impl.h"

#include "core/error/make_request.h"

// Each call captures the api by value: the task may outlive the caller's frame. The methods are plain
// functions handing on makeRequest's task, so no temporary sits inside a co_await (GCC 12).

QCoro::Task<Result<QList<ShareEntity>>> SharesRepositoryImpl::getShares(std::optional<qint64> familyId) {
    auto api = m_api;
    return makeRequest<QList<ShareEntity>>([api, familyId]() -> QCoro::Task<QList<ShareEntity>> {
        const SharesResponse response = co_await api->getShares(familyId);
        QList<ShareEntity> shares;
        shares.reserve(response.shares.size());
        for (const Share& share : response.shares)
            shares.append(ShareMapper::toEntity(share));
        co_return shares;
    });
}

QCoro::Task<Result<ShareEntity>> SharesRepositoryImpl::createShare(CreateShareParams params) {
    auto api = m_api;
    const CreateShareRequest body = CreateShareRequest::from(params);
    return makeRequest<ShareEntity>([api, body]() -> QCoro::Task<ShareEntity> {
        const Share share = co_await api->createShare(body);
        co_return ShareMapper::toEntity(share);
    });
}

QCoro::Task<Result<void>> SharesRepositoryImpl::deleteShare(qint64 id) {
    auto api = m_api;
    return makeRequest<void>([api, id]() -> QCoro::Task<void> { co_await api->deleteShare(id); });
}
