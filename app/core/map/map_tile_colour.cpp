/*
 * Recolours a tile pixel by pixel: a matrix first, then, if a tint is given, a blend towards it.
 * The arithmetic needs straight colour values, so tiles are converted to an unpremultiplied format
 * first, and those with alpha are premultiplied again at the end.
 */
#include "core/map/map_tile_colour.h"

#include <algorithm>
#include <cmath>

namespace MapTileColour {

namespace {
// Rows: red, green, blue out; columns: red, green, blue in.
constexpr double kMatrix[3][3] = {
    {0.52756, 0.42912, 0.04332},
    {0.12756, 0.82912, 0.04332},
    {0.12756, 0.42912, 0.44332},
};

// Each matrix row sums to 1, so greys stay as they are; pure red (255, 0, 0) becomes (135, 33,
// 33).
int channel(const double (&row)[3], int r, int g, int b) {
    return std::clamp(int(std::lround(row[0] * r + row[1] * g + row[2] * b)), 0, 255);
}
} // namespace

QRgb apply(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return qRgba(channel(kMatrix[0], r, g, b), channel(kMatrix[1], r, g, b), channel(kMatrix[2], r, g, b),
                 qAlpha(pixel));
}

QImage applied(const QImage& tile, const QColor& tint) {
    if (tile.isNull())
        return {};
    const bool opaque = !tile.hasAlphaChannel();
    QImage image = tile.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    const double strength = tint.isValid() ? tint.alphaF() : 0.0;
    // The tint is scaled by its strength once, outside the loop: at strength 0.5, a channel of 100
    // under a tint of 200 gives 100 * 0.5 + 100 = 150.
    const double tr = tint.red() * strength, tg = tint.green() * strength, tb = tint.blue() * strength;
    const auto veiled = [&](int c, double t) { return std::clamp(int(std::lround(c * (1.0 - strength) + t)), 0, 255); };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = apply(line[x]);
            line[x] = strength > 0 ? qRgba(veiled(qRed(c), tr), veiled(qGreen(c), tg), veiled(qBlue(c), tb), qAlpha(c)) : c;
        }
    }
    return opaque ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace MapTileColour
