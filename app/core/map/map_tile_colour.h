#pragma once

#include <QImage>
#include <QRgb>

// The colour every map tile is drawn in: 40% of its saturation kept, with the luminance weights of
// ITU-R BT.709 (0.2126, 0.7152, 0.0722); alpha unchanged, no offsets.
namespace MapTileColour {

// One straight (not premultiplied) pixel through the matrix.
QRgb apply(QRgb pixel);
// The whole tile, ready to be drawn: opaque tiles as RGB32, others premultiplied.
QImage applied(const QImage& tile);

} // namespace MapTileColour
