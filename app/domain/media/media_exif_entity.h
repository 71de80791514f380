#pragma once

#include <QString>

#include <optional>

// The EXIF summary of one server file: camera details and where it was taken.
struct MediaExifEntity {
    std::optional<QString> camera;
    std::optional<QString> lens;
    std::optional<QString> shutter;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QString> countryCode;

    // City or country is a non-empty text.
    bool hasPlaceName() const;
    // "lat, lon" with four decimals each; empty when either is missing.
    QString coordinatesLabel() const;
    // City and country joined by " · " when there is a place name, else the coordinates.
    QString locationLabel() const;

    bool operator==(const MediaExifEntity&) const = default;
};
