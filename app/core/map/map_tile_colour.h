#pragma once

#include <QColor>
#include <QImage>
#include <QRgb>

// The colour every map tile is drawn in: 40% of its saturation kept, with the luminance weights of
// ITU-R BT.709 (0.2126, 0.7152, 0.0722); alpha unchanged, no offsets.
namespace MapTileColour {

// One straight (not premultiplied) pixel through the matrix.
QRgb apply(QRgb pixel);
// The whole tile, ready to be drawn: opaque tiles as RGB32, others premultiplied. A tint (its alpha
// the strength) is laid over the colours the way a veil of it over the drawn tile would be: where the
// map shows the tint's own colour around the tiles, this is the same picture as a tint layer, without
// a second pass over the whole map each frame.
QImage applied(const QImage& tile, const QColor& tint = QColor());

} // namespace MapTileColour
