#pragma once

#include <QPointF>
#include <QRectF>

// Spherical (web) Mercator, EPSG:3857, in the units a tiled map needs: "unit" coordinates run from
// 0 to 1 across the world (x eastwards from 180° W, y southwards from 85.0511° N); at zoom z the world
// is 256 × 2^z pixels wide, and tile (x, y) of zoom z covers 256 of them each way.
namespace WebMercator {

constexpr int kTileSize = 256;
// The latitude at which the square world ends.
constexpr double kMaxLatitude = 85.0511287798066;
// Tiles exist up to this zoom; beyond it the last ones are scaled up.
constexpr int kMaxTileZoom = 19;

struct LatLon {
    double latitude = 0.0;
    double longitude = 0.0;
};

// The visible area in degrees.
struct Bounds {
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
};

double clampLatitude(double latitude);
// Unit coordinates of a position; latitudes beyond the square world are held at its edge.
QPointF toUnit(double latitude, double longitude);
// The position of unit coordinates (outside 0…1 too: the camera is not held to the world).
LatLon fromUnit(QPointF unit);
// 256 × 2^zoom: the world's width in pixels at a (fractional) zoom.
double worldSize(double zoom);
// The tile holding a position at a whole zoom (not clamped to the world).
QPoint tileAt(double latitude, double longitude, int zoom);
// The nearest whole zoom, halves away from zero (2.5 gives 3, 2.49 gives 2).
int roundZoom(double zoom);
// Bounds clipped to the world: longitudes to ±180, latitudes to ±85.0511.
Bounds clipped(Bounds bounds);

} // namespace WebMercator
