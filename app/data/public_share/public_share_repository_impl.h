#pragma once

#include "data/public_share/public_share_api.h"
#include "domain/public_share/public_share_repository.h"

#include <memory>

class PublicShareRepositoryImpl : public IPublicShareRepository {
public:
    explicit PublicShareRepositoryImpl(std::shared_ptr<PublicShareApi> api)
        : m_api(std::move(api)) {}

    QCoro::Task<Result<PublicShareEntity>> getShare(QString publicId, std::optional<QString> password) override;

    // The domain form of the answer; the item URLs carry the password when it is not empty.
    static PublicShareEntity toEntity(const PublicShareResponse& response, const QString& password);

private:
    std::shared_ptr<PublicShareApi> m_api;
};
