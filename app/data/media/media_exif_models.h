#pragma once

#include "domain/media/media_exif_entity.h"

#include <QJsonObject>

#include <optional>

// The answer of GET "/media/{id}/exif". "gps" and "place" are optional objects; the place's "state" and
// "source" are not kept.
struct MediaExifResponse {
    std::optional<QString> camera;
    std::optional<QString> lens;
    std::optional<QString> shutter;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QString> countryCode;

    static MediaExifResponse fromJson(const QJsonObject& json);
    MediaExifEntity toEntity() const;
};
