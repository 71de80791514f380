/*
 * Converts degrees to unit coordinates and back with the Mercator formulas, and scales unit
 * coordinates by the zoom to find pixel sizes and tiles. The functions keep no state.
 */
#include "core/map/web_mercator.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace WebMercator {

double clampLatitude(double latitude) {
    return std::clamp(latitude, -kMaxLatitude, kMaxLatitude);
}

QPointF toUnit(double latitude, double longitude) {
    const double phi = clampLatitude(latitude) * std::numbers::pi / 180.0;
    // Longitude is not clamped: 190° gives 1.0278, a point east of the world.
    const double x = (longitude + 180.0) / 360.0;
    // Held within the square world (the edge latitudes may round a hair beyond it).
    const double y = std::clamp((1.0 - std::asinh(std::tan(phi)) / std::numbers::pi) / 2.0, 0.0, 1.0);
    return {x, y};
}

LatLon fromUnit(QPointF unit) {
    const double longitude = unit.x() * 360.0 - 180.0;
    const double latitude = std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * unit.y()))) * 180.0 / std::numbers::pi;
    return {latitude, longitude};
}

double worldSize(double zoom) {
    return kTileSize * std::exp2(zoom);
}

QPoint tileAt(double latitude, double longitude, int zoom) {
    const QPointF unit = toUnit(latitude, longitude);
    const double tiles = std::exp2(zoom);
    // Floor, unlike a plain cast, puts a point just west of the world in column −1 instead of 0.
    // Longitude 180 at zoom 2 gives column 4, one past the last.
    return {int(std::floor(unit.x() * tiles)), int(std::floor(unit.y() * tiles))};
}

int roundZoom(double zoom) {
    return int(std::round(zoom)); // std::round takes halves away from zero
}

Bounds clipped(Bounds b) {
    return {std::clamp(b.west, -180.0, 180.0), clampLatitude(b.south), std::clamp(b.east, -180.0, 180.0),
            clampLatitude(b.north)};
}

} // namespace WebMercator
