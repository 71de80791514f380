#pragma once

#include "domain/media/media_location_entity.h"

#include <QJsonObject>

#include <optional>

// The body that sets a location: either coordinates ("lat", "lon") or a geo place ("geo_place_id"),
// never both; the keys of the other form are left out.
struct SetLocationRequest {
    std::optional<double> lat;
    std::optional<double> lon;
    std::optional<qint64> geoPlaceId;

    static SetLocationRequest coordinates(double lat, double lon) { return {lat, lon, std::nullopt}; }
    static SetLocationRequest place(qint64 geoPlaceId) { return {std::nullopt, std::nullopt, geoPlaceId}; }
    // The place form when a place id is given, else the coordinates form; nothing without both
    // coordinates.
    static std::optional<SetLocationRequest> build(std::optional<qint64> geoPlaceId,
                                                   std::optional<double> lat, std::optional<double> lon);

    QJsonObject toJson() const;
    // The body as sent: coordinates always carry a decimal point (52 is written 52.0), which
    // QJsonDocument leaves out for whole numbers.
    QByteArray toJsonBytes() const;
    bool operator==(const SetLocationRequest&) const = default;
};

// The location object of the server's answers. fromJson throws DecodeError for a value of another kind.
struct MediaLocationResponse {
    double lat = 0.0;
    double lon = 0.0;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> country;
    std::optional<QString> countryCode;

    static MediaLocationResponse fromJson(const QJsonObject& json);
};

namespace MediaLocationResponseMapper {
MediaLocationEntity toEntity(const MediaLocationResponse& response);
}
