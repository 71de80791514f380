/*
 * Paints an SVG resource into an off-screen image at device resolution, tints it there and draws
 * it on the item. Changing the source or the colour emits a signal and schedules a repaint; the
 * SVG is loaded anew in each paint, so no rendered state is kept.
 */
#include "core/design/vector_icon.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

VectorIcon::VectorIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void VectorIcon::setSource(const QString& source) {
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    update();
}

void VectorIcon::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

QString VectorIcon::resourcePath(const QString& asset) {
    if (asset.startsWith(QLatin1Char(':')))
        return asset;
    // Dropping three characters leaves the colon: "qrc:/a.svg" becomes ":/a.svg".
    if (asset.startsWith(QLatin1String("qrc:")))
        return asset.mid(3);
    return QStringLiteral(":/") + asset;
}

void VectorIcon::paint(QPainter* painter) {
    if (m_source.isEmpty() || width() <= 0 || height() <= 0)
        return;
    QSvgRenderer renderer(resourcePath(m_source));
    if (!renderer.isValid())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounding up keeps the edge from being cut: 17 units at a ratio of 1.25 need 21.25 pixels and
    // get 22.
    QImage image(QSize(qCeil(width() * dpr), qCeil(height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // A new QImage has undefined content, so it must be cleared first.
    image.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is drawn.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(0, 0, width(), height()));
        // A fully transparent tint would erase the icon: it counts as no tint.
        if (m_color.isValid() && m_color.alpha() > 0) {
            // SourceIn keeps the colour only where the icon has alpha. Done on the item's painter,
            // it would also affect what is already there.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(QRectF(0, 0, width(), height()), m_color);
        }
    }
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}
