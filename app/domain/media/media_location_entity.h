#pragma once

#include <QString>

#include <optional>

// The location of a media item or an album as the server confirmed it.
struct MediaLocationEntity {
    double lat = 0.0;
    double lon = 0.0;
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QString> countryCode;

    MediaLocationEntity() = default;
    MediaLocationEntity(double lat, double lon, std::optional<QString> city, std::optional<QString> country,
                        std::optional<QString> countryCode)
        : lat(lat)
        , lon(lon)
        , city(std::move(city))
        , country(std::move(country))
        , countryCode(std::move(countryCode)) {}

    bool operator==(const MediaLocationEntity&) const = default;
};
