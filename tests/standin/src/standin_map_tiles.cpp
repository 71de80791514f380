/*
 * Draws map tiles in memory and hands them out as PNG bytes, kept in a cache shared by all calls.
 * Callers ask exists first, as png does not check its coordinates.
 */
#include "standin_map_tiles.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>

namespace StandinMapTiles {

namespace {
// A 3 × 5 pixel font of the label's characters, one row per line, the top bit the left pixel.
const unsigned char* glyph(QChar c) {
    static const unsigned char digits[10][5] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
    };
    static const unsigned char slash[5] = {1, 1, 2, 4, 4};
    // Characters other than digits and the slash have no picture and give null, which drawLabel
    // shows as a gap.
    if (c.isDigit())
        return digits[c.digitValue()];
    return c == QLatin1Char('/') ? slash : nullptr;
}

// Each character takes three columns and a blank one; the last blank is not counted. "0/0/0" at
// scale 4 is 5 × 16 - 4 = 76 wide, so it starts at 128 - 38 = 90.
void drawLabel(QPainter& painter, const QString& text, QPoint centre, int scale) {
    const int advance = 4 * scale;
    const int width = int(text.size()) * advance - scale;
    int x = centre.x() - width / 2;
    const int y = centre.y() - 5 * scale / 2;
    for (const QChar c : text) {
        if (const unsigned char* rows = glyph(c))
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (rows[row] & (4 >> col))
                        painter.fillRect(x + col * scale, y + row * scale, scale, scale, QColor(60, 60, 60));
        x += advance;
    }
}
} // namespace

bool exists(int z, int x, int y) {
    if (z < 0 || z > 19)
        return false;
    const qint64 tiles = qint64(1) << z;
    return x >= 0 && y >= 0 && x < tiles && y < tiles;
}

QByteArray png(int z, int x, int y) {
    // Made once each; a long benchmark asks for thousands.
    static QHash<QString, QByteArray> made;
    const QString key = QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y);
    if (const auto it = made.constFind(key); it != made.cend())
        return it.value();
    // Emptying the whole cache bounds its memory; a dropped tile is drawn again with the same
    // content.
    if (made.size() > 4096)
        made.clear();
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill((x + y) % 2 ? QColor(226, 234, 214) : QColor(214, 226, 202));
    QPainter painter(&image);
    painter.setPen(QColor(160, 176, 150));
    // The outline adds a pixel to the given size, so 255 reaches the last row and column.
    painter.drawRect(0, 0, 255, 255);
    painter.fillRect(kMarkArea, kMarkColour);
    drawLabel(painter, QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y), QPoint(128, 128), 4);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    made.insert(key, bytes);
    return bytes;
}

} // namespace StandinMapTiles
