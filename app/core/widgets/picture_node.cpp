/*
 * Creates, updates or deletes the image node that draws an item's picture, and works out which
 * part of the picture fills which part of the box.
 */
#include "core/widgets/picture_node.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

QSGNode* updatePictureNode(QQuickItem* item, QSGNode* old, const QImage& image, bool& imageChanged, bool cover) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (image.isNull() || item->width() <= 0 || item->height() <= 0) {
        delete node;
        // The node owned its texture, so the next node has to make one again.
        imageChanged = true;
        return nullptr;
    }
    if (!node) {
        node = item->window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        imageChanged = true;
    }
    if (imageChanged) {
        // Pictures share atlas textures, so that a screen of them is drawn in a few batches.
        node->setTexture(item->window()->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas));
        imageChanged = false;
    }
    const QSizeF picture = image.size();
    const QSizeF box = item->size();
    if (cover) {
        // A 200 × 100 picture in a 50 × 50 box shows its middle 100 × 100 pixels, from x = 50,
        // scaled to the whole box.
        const QSizeF shown = box.scaled(picture, Qt::KeepAspectRatio);
        node->setSourceRect(QRectF(
            QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown));
        node->setRect(QRectF(QPointF(0, 0), box));
    } else {
        // The same picture fitted becomes 50 × 25 and sits at y = 12.5.
        const QSizeF fitted = picture.scaled(box, Qt::KeepAspectRatio);
        node->setSourceRect(QRectF(QPointF(0, 0), picture));
        node->setRect(
            QRectF(QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2), fitted));
    }
    return node;
}
