/*
 * Decodes the EXIF answer, flattening its nested "gps" and "place" objects into one struct, and
 * copies that struct to the domain entity.
 */
#include "data/media/media_exif_models.h"

#include "data/global_gallery/strict_json.h"

namespace {
// Absent and null both mean no value, but any other non-number, such as the text "52.1", throws
// DecodeError.
std::optional<double> optReal(const QJsonObject& json, const QString& key) {
    const QJsonValue v = json.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isDouble())
        throw DecodeError(QStringLiteral("\"%1\": expected a number").arg(key));
    return v.toDouble();
}
} // namespace

MediaExifResponse MediaExifResponse::fromJson(const QJsonObject& json) {
    using namespace StrictJson;
    MediaExifResponse r;
    r.camera = optString(json, QStringLiteral("camera"));
    r.lens = optString(json, QStringLiteral("lens"));
    r.shutter = optString(json, QStringLiteral("shutter"));
    // Without this object both coordinates stay empty, which keeps "no position" apart from 0, 0.
    if (const auto gps = optObject(json, QStringLiteral("gps"))) {
        r.latitude = optReal(*gps, QStringLiteral("latitude"));
        r.longitude = optReal(*gps, QStringLiteral("longitude"));
    }
    if (const auto place = optObject(json, QStringLiteral("place"))) {
        r.city = optString(*place, QStringLiteral("city"));
        r.country = optString(*place, QStringLiteral("country"));
        r.countryCode = optString(*place, QStringLiteral("country_code"));
    }
    return r;
}

MediaExifEntity MediaExifResponse::toEntity() const {
    // Filled by position: neighbouring members share a type, so a swapped pair would still
    // compile.
    return {camera, lens, shutter, latitude, longitude, city, country, countryCode};
}
