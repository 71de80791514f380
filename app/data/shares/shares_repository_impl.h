/*
 * Offers the shares API to the domain as entities inside Result, so that failures arrive as values
 * and not as exceptions.
 */
#pragma once

#include "data/shares/shares_api.h"
#include "domain/shares/shares_repository.h"

#include <memory>

class SharesRepositoryImpl : public ISharesRepository {
public:
    explicit SharesRepositoryImpl(std::shared_ptr<SharesApi> api)
        : m_api(std::move(api)) {}

    QCoro::Task<Result<QList<ShareEntity>>> getShares(std::optional<qint64> familyId) override;
    QCoro::Task<Result<ShareEntity>> createShare(CreateShareParams params) override;
    QCoro::Task<Result<void>> deleteShare(qint64 id) override;

private:
    /* Shared because running calls hold their own copy, which keeps the api alive if the
       repository goes first. */
    std::shared_ptr<SharesApi> m_api;
};
