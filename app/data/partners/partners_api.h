#pragma once

#include "core/network/api_base.h"
#include "data/global_gallery/gallery_models.h"
#include "data/partners/partner_models.h"

#include <QCoroTask>

// The typed client of "/partners". Ids are written in decimal. Throws TransportError for failed
// requests and DecodeError for answers that cannot be read (an empty body included).
class PartnersApi : public ApiBase {
public:
    using ApiBase::ApiBase;

    QCoro::Task<PartnersResponse> getPartners();
    QCoro::Task<void> addPartner(AddPartnerRequest request);
    QCoro::Task<void> deletePartner(qint64 id);
    QCoro::Task<PartnerSharesResponse> getPartnerShares(qint64 id);
    QCoro::Task<void> sharePartnerAlbum(qint64 id, ShareAlbumRequest request);
    QCoro::Task<void> unsharePartnerAlbum(qint64 id, qint64 albumId);
    QCoro::Task<void> sharePartnerFiles(qint64 id, ShareFilesRequest request);
    // A DELETE that carries the ids as its JSON body.
    QCoro::Task<void> unsharePartnerFiles(qint64 id, ShareFilesRequest request);
    QCoro::Task<GalleryResponse> getPartnerGallery(qint64 id, QJsonObject body);

    static QString partnerPath(qint64 id, const QString& rest = {}) {
        return QStringLiteral("/partners/") + QString::number(id) + rest;
    }
};
