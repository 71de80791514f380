/*
 * Draws a count marker from the values packed into an image id. requestImage() splits the id and
 * countMarker() paints shadow, circle and label, in that order, so each covers the one before.
 * Everything needed comes in through the id and nothing is stored in the provider, which matters
 * because Qt may request images outside the GUI thread.
 */
#include "presentation/geo_map/geo_map_marker_images.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {
QColor colourOf(const QString& hex) {
    return QColor(QLatin1Char('#') + hex);
}
} // namespace

QImage GeoMapMarkerImageProvider::countMarker(int circleSize, int labelSize, const QColor& fill,
                                              const QColor& border, const QColor& text, double devicePixelRatio,
                                              const QString& label) {
    // Keeps the bitmap size bounded; an unreadable ratio parses as 0 and so becomes 1.
    const double dpr = std::clamp(devicePixelRatio, 1.0, 4.0);
    const int side = circleSize + 2 * kShadowMargin;
    // The bitmap is in device pixels: a 36 px circle needs a side of 48, which at ratio 2 makes 96
    // by 96.
    QImage image(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
    // Must be set before the painter starts, so that all drawing below can use logical pixels.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2.0, side / 2.0);
    const double radius = circleSize / 2.0;
    // The soft shadow: a fading disc a little below the circle.
    QRadialGradient shade(centre + QPointF(0, 2), radius + kShadowMargin - 1);
    shade.setColorAt(0.0, QColor(0, 0, 0, 70));
    // This stop lies at the circle's radius, measured from the shadow's centre: 18 / 23, about
    // 0.78, for a 36 px circle.
    shade.setColorAt(radius / (radius + kShadowMargin - 1), QColor(0, 0, 0, 45));
    shade.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(centre + QPointF(0, 2), radius + kShadowMargin - 1, radius + kShadowMargin - 1);
    // The circle, its border inside it.
    p.setBrush(fill);
    p.setPen(QPen(border, 1.5));
    // The pen is centred on the outline, so half its 1.5 px width is taken off the radius to keep
    // the border within the circle.
    p.drawEllipse(centre, radius - 0.75, radius - 0.75);
    QFont font(QStringLiteral("DM Mono"));
    font.setPixelSize(labelSize);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(font);
    p.setPen(text);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, label);
    p.end();
    return image;
}

QImage GeoMapMarkerImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
    // count/<circle>/<label size>/<fill>/<border>/<text>/<dpr>/<label>
    const QStringList parts = id.split(QLatin1Char('/'));
    QImage image;
    // The label comes last and is joined again, so it may hold slashes itself. An id with fewer
    // than eight parts or another first part gives a null image.
    if (parts.size() >= 8 && parts.at(0) == u"count")
        image = countMarker(parts.at(1).toInt(), parts.at(2).toInt(), colourOf(parts.at(3)), colourOf(parts.at(4)),
                            colourOf(parts.at(5)), parts.at(6).toDouble(), parts.mid(7).join(QLatin1Char('/')));
    if (size)
        *size = image.size();
    return image;
}
