#pragma once

#include "core/error/result.h"
#include "domain/partners/partner_entities.h"

#include <QCoroTask>

// Partner sharing on the server: the relations of the user's personal space with other accounts.
// Every operation yields a Failure or its value and never throws.
class IPartnersRepository {
public:
    virtual ~IPartnersRepository() = default;
    virtual QCoro::Task<Result<PartnersOverviewEntity>> getPartners() = 0;
    // Its failure keeps the HTTP status and reads no error code: the sheet chooses its text by status.
    virtual QCoro::Task<Result<void>> addPartner(QString email) = 0;
    virtual QCoro::Task<Result<void>> deletePartner(qint64 id) = 0;
    virtual QCoro::Task<Result<PartnerSharesEntity>> getPartnerShares(qint64 id) = 0;
    virtual QCoro::Task<Result<void>> sharePartnerAlbum(qint64 id, qint64 albumId) = 0;
    virtual QCoro::Task<Result<void>> unsharePartnerAlbum(qint64 id, qint64 albumId) = 0;
    virtual QCoro::Task<Result<void>> sharePartnerFiles(qint64 id, QList<qint64> mediaIds) = 0;
    virtual QCoro::Task<Result<void>> unsharePartnerFiles(qint64 id, QList<qint64> mediaIds) = 0;
    // One page of what the partner opened to the user; its images come through the partner routes.
    virtual QCoro::Task<Result<GlobalGalleryResponseEntity>> getPartnerGallery(GlobalGalleryListRequestEntity request,
                                                                               qint64 id) = 0;
};
