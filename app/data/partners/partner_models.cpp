/*
 * Reads the partner answers into wire records, turns those into entities and writes the request
 * bodies. Two file-local readers handle the lists of ids and of partners, and both raise
 * DecodeError through strict checks instead of guessing. Ids stay optional until toEntity, which
 * knows from which list a partner came and so which account to name.
 */
#include "data/partners/partner_models.h"

#include "core/network/json_read.h"
#include "data/global_gallery/strict_json.h"

#include <QJsonArray>

using namespace StrictJson;

namespace {
QList<qint64> readIds(const QJsonObject& json, const QString& key) {
    const QJsonArray array = optArray(json, key);
    QList<qint64> ids;
    ids.reserve(array.size());
    for (const QJsonValue& value : array) {
        // Qt reports whole JSON numbers as doubles too, so ids pass this test, while a text such
        // as "7" is refused before any conversion. One refused entry fails the list.
        const std::optional<qint64> id = value.isDouble() ? Json::optInt(value) : std::nullopt;
        if (!id)
            throw DecodeError(QStringLiteral("\"%1\": expected numbers").arg(key));
        ids.append(*id);
    }
    return ids;
}

QList<Partner> readPartners(const QJsonObject& json, const QString& key) {
    const QJsonArray array = optArray(json, key);
    QList<Partner> partners;
    partners.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        partners.append(Partner::fromJson(objectAt(array, i)));
    return partners;
}

// Ids 5, 3, 5 come out as 5, 3.
OrderedIdSet toSet(const QList<qint64>& ids) {
    OrderedIdSet set;
    for (const qint64 id : ids)
        set.insert(id);
    return set;
}

QJsonArray toArray(const QList<qint64>& ids) {
    QJsonArray array;
    for (const qint64 id : ids)
        array.append(id);
    return array;
}
} // namespace

Partner Partner::fromJson(const QJsonObject& json) {
    Partner p;
    p.receiverId = optInt(json, QStringLiteral("receiver_id"));
    p.sharerId = optInt(json, QStringLiteral("sharer_id"));
    // Missing and null both become an empty text, so later code cannot tell them from a name sent
    // empty.
    p.username = optString(json, QStringLiteral("username")).value_or(QString());
    p.email = optString(json, QStringLiteral("email")).value_or(QString());
    p.sharedAlbumsCount = intOr(json, QStringLiteral("shared_albums_count"), 0);
    p.sharedPhotosCount = intOr(json, QStringLiteral("shared_photos_count"), 0);
    return p;
}

PartnerEntity Partner::toEntity(List list) const {
    // With receiver 7 and sharer 4, "sharing" yields 7 and "receiving" yields 4. Without the
    // receiver, "sharing" falls back to 4. An id sent as 0 counts as present and stops the
    // fallback.
    const std::optional<qint64>& first = list == List::sharing ? receiverId : sharerId;
    const std::optional<qint64>& second = list == List::sharing ? sharerId : receiverId;
    return PartnerEntity{first.value_or(second.value_or(0)), username, email, sharedAlbumsCount, sharedPhotosCount};
}

PartnersResponse PartnersResponse::fromJson(const QJsonObject& json) {
    // The order must follow the struct's members, sharing then receiving: both have the same type,
    // so a swap would still compile.
    return PartnersResponse{readPartners(json, QStringLiteral("sharing")),
                            readPartners(json, QStringLiteral("receiving"))};
}

PartnersOverviewEntity PartnersResponse::toEntity() const {
    PartnersOverviewEntity e;
    for (const Partner& p : sharing)
        e.sharing.append(p.toEntity(Partner::List::sharing));
    for (const Partner& p : receiving)
        e.receiving.append(p.toEntity(Partner::List::receiving));
    return e;
}

PartnerSharesResponse PartnerSharesResponse::fromJson(const QJsonObject& json) {
    // Positional as well: album ids first, then media ids.
    return PartnerSharesResponse{readIds(json, QStringLiteral("album_ids")), readIds(json, QStringLiteral("media_ids"))};
}

PartnerSharesEntity PartnerSharesResponse::toEntity() const {
    return PartnerSharesEntity{toSet(albumIds), toSet(mediaIds)};
}

QJsonObject AddPartnerRequest::toJson() const {
    return QJsonObject{{QStringLiteral("email"), email}};
}

QJsonObject ShareAlbumRequest::toJson() const {
    return QJsonObject{{QStringLiteral("album_id"), albumId}};
}

QJsonObject ShareFilesRequest::toJson() const {
    // Repeated ids are sent as given; toArray does not filter them as toSet does.
    return QJsonObject{{QStringLiteral("media_ids"), toArray(mediaIds)}};
}

QJsonObject partnerGalleryRequestJson(const GlobalGalleryListRequestEntity& request) {
    // The media type travels as the number galleryMediaTypeNumber gives for it, not as a name.
    return QJsonObject{{QStringLiteral("page"), request.page},
                       {QStringLiteral("per_page"), request.perPage},
                       {QStringLiteral("type"), galleryMediaTypeNumber(request.mediaType)}};
}
