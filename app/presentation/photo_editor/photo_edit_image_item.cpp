/*
 * Fills the item with the image's centred part of the same shape: a 60×60 item shows rows 24 to
 * 119 of a 96×144 image.
 */
#include "presentation/photo_editor/photo_edit_image_item.h"

#include <QPainter>

void PhotoEditImageItem::paint(QPainter* painter) {
    if (m_image.isNull())
        return;
    const QSizeF target(width(), height());
    const QSizeF shown = target.scaled(m_image.size(), Qt::KeepAspectRatio);
    const QRectF source(
        QPointF((m_image.width() - shown.width()) / 2, (m_image.height() - shown.height()) / 2), shown);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF(0, 0), target), m_image, source);
}
