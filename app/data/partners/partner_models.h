#pragma once

#include "domain/partners/partner_entities.h"

#include <QJsonObject>

#include <optional>

// The wire records of "/partners". Readers throw DecodeError for a value of another JSON kind (a text
// among the ids, say), which makes the whole answer unreadable; missing and null values take their
// defaults.

// One partner as the server sends it; every key may be missing or null.
struct Partner {
    std::optional<qint64> receiverId;
    std::optional<qint64> sharerId;
    QString username;
    QString email;
    qint64 sharedAlbumsCount = 0;
    qint64 sharedPhotosCount = 0;

    static Partner fromJson(const QJsonObject& json);
    // An entry of a list names its other account: the receiver in "sharing", the sharer in
    // "receiving"; when that id is missing, the other one; 0 without either.
    enum class List { sharing, receiving };
    PartnerEntity toEntity(List list) const;
};

struct PartnersResponse {
    QList<Partner> sharing;
    QList<Partner> receiving;
    static PartnersResponse fromJson(const QJsonObject& json);
    PartnersOverviewEntity toEntity() const;
};

struct PartnerSharesResponse {
    QList<qint64> albumIds;
    QList<qint64> mediaIds;
    static PartnerSharesResponse fromJson(const QJsonObject& json);
    // A repeated id is kept once, at its first place.
    PartnerSharesEntity toEntity() const;
};

struct AddPartnerRequest {
    QString email; // already trimmed
    QJsonObject toJson() const;
};

struct ShareAlbumRequest {
    qint64 albumId = 0;
    QJsonObject toJson() const;
};

struct ShareFilesRequest {
    QList<qint64> mediaIds; // in the order given
    QJsonObject toJson() const;
};

// The body of a partner feed page: "page", "per_page" and "type" alone.
QJsonObject partnerGalleryRequestJson(const GlobalGalleryListRequestEntity& request);
