#pragma once

#include "data/partners/partners_api.h"
#include "domain/partners/partners_repository.h"

#include <memory>

// Partner sharing over PartnersApi: every call but adding through the request wrapper.
class PartnersRepositoryImpl : public IPartnersRepository {
public:
    explicit PartnersRepositoryImpl(std::shared_ptr<PartnersApi> api) : m_api(std::move(api)) {}

    QCoro::Task<Result<PartnersOverviewEntity>> getPartners() override;
    QCoro::Task<Result<void>> addPartner(QString email) override;
    QCoro::Task<Result<void>> deletePartner(qint64 id) override;
    QCoro::Task<Result<PartnerSharesEntity>> getPartnerShares(qint64 id) override;
    QCoro::Task<Result<void>> sharePartnerAlbum(qint64 id, qint64 albumId) override;
    QCoro::Task<Result<void>> unsharePartnerAlbum(qint64 id, qint64 albumId) override;
    QCoro::Task<Result<void>> sharePartnerFiles(qint64 id, QList<qint64> mediaIds) override;
    QCoro::Task<Result<void>> unsharePartnerFiles(qint64 id, QList<qint64> mediaIds) override;
    QCoro::Task<Result<GlobalGalleryResponseEntity>> getPartnerGallery(GlobalGalleryListRequestEntity request,
                                                                       qint64 id) override;

    // The page with each file's thumbnail and file address replaced by the partner routes under the
    // client's base address; every other field as the server sent it.
    static GalleryTree throughPartnerRoutes(const GalleryTree& tree, const PartnersApi& api, qint64 partnerId);

private:
    std::shared_ptr<PartnersApi> m_api;
};
