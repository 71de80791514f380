#include "data/media/location_models.h"

#include "data/global_gallery/strict_json.h"

#include <QByteArrayList>
#include <QLocale>

namespace {
double number(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return 0.0;
    if (!value.isDouble())
        throw DecodeError(QStringLiteral("location: \"%1\" is not a number").arg(key));
    return value.toDouble();
}
} // namespace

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

namespace {
// The shortest form that reads back as the same number, with ".0" added to a whole one.
QByteArray realNumber(double value) {
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    bool whole = true;
    for (const char c : std::as_const(text))
        whole = whole && (c == '-' || (c >= '0' && c <= '9'));
    if (whole)
        text += ".0";
    return text;
}
} // namespace

QByteArray SetLocationRequest::toJsonBytes() const {
    if (geoPlaceId)
        return QByteArrayLiteral("{\"geo_place_id\":") + QByteArray::number(*geoPlaceId) + '}';
    QByteArrayList members;
    if (lat)
        members << QByteArrayLiteral("\"lat\":") + realNumber(*lat);
    if (lon)
        members << QByteArrayLiteral("\"lon\":") + realNumber(*lon);
    return '{' + members.join(',') + '}';
}

MediaLocationResponse MediaLocationResponse::fromJson(const QJsonObject& json) {
    MediaLocationResponse r;
    r.lat = number(json, QStringLiteral("lat"));
    r.lon = number(json, QStringLiteral("lon"));
    r.city = StrictJson::optString(json, QStringLiteral("city"));
    r.state = StrictJson::optString(json, QStringLiteral("state"));
    r.country = StrictJson::optString(json, QStringLiteral("country"));
    r.countryCode = StrictJson::optString(json, QStringLiteral("country_code"));
    return r;
}

MediaLocationEntity MediaLocationResponseMapper::toEntity(const MediaLocationResponse& response) {
    return {response.lat, response.lon, response.city, response.country, response.countryCode};
}
