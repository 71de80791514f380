/*
 * Writes the request that sets a location and reads the location the server answers with. A
 * request goes out through toJsonBytes, built as text to control how numbers look, while toJson
 * gives the same members as a QJsonObject.
 */
#include "data/media/location_models.h"

#include "core/network/wire_text.h"
#include "data/global_gallery/strict_json.h"

#include <QByteArrayList>

std::optional<SetLocationRequest> SetLocationRequest::build(std::optional<qint64> geoPlaceId,
                                                            std::optional<double> lat,
                                                            std::optional<double> lon) {
    if (geoPlaceId)
        return place(*geoPlaceId);
    if (lat && lon)
        return coordinates(*lat, *lon);
    return std::nullopt;
}

QJsonObject SetLocationRequest::toJson() const {
    QJsonObject json;
    // The place id wins: if it is set, coordinates are not written even when present.
    if (geoPlaceId) {
        json.insert(QStringLiteral("geo_place_id"), *geoPlaceId);
        return json;
    }
    if (lat)
        json.insert(QStringLiteral("lat"), QJsonValue(*lat));
    if (lon)
        json.insert(QStringLiteral("lon"), QJsonValue(*lon));
    return json;
}

QByteArray SetLocationRequest::toJsonBytes() const {
    if (geoPlaceId)
        return QByteArrayLiteral("{\"geo_place_id\":") + QByteArray::number(*geoPlaceId) + '}';
    // Joining only the members that are set avoids a stray comma. Latitude 52 and longitude 4.5
    // give {"lat":52.0,"lon":4.5}; with nothing set the result is {}.
    QByteArrayList members;
    if (lat)
        members << QByteArrayLiteral("\"lat\":") + WireText::realNumber(*lat);
    if (lon)
        members << QByteArrayLiteral("\"lon\":") + WireText::realNumber(*lon);
    return '{' + members.join(',') + '}';
}

MediaLocationResponse MediaLocationResponse::fromJson(const QJsonObject& json) {
    MediaLocationResponse r;
    r.lat = StrictJson::realOr(json, QStringLiteral("lat"), 0.0);
    r.lon = StrictJson::realOr(json, QStringLiteral("lon"), 0.0);
    r.city = StrictJson::optString(json, QStringLiteral("city"));
    r.state = StrictJson::optString(json, QStringLiteral("state"));
    r.country = StrictJson::optString(json, QStringLiteral("country"));
    r.countryCode = StrictJson::optString(json, QStringLiteral("country_code"));
    return r;
}

// The state is read from the answer but not passed on to the entity; the order here must match the
// entity's fields.
MediaLocationEntity MediaLocationResponseMapper::toEntity(const MediaLocationResponse& response) {
    return {response.lat, response.lon, response.city, response.country, response.countryCode};
}
