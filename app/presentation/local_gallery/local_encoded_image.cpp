/*
 * Decodes encoded bytes on a worker thread and paints the result as a scene graph node. New bytes
 * or a new decode size start another decode, while cover and geometry changes only repaint the
 * image already held. A generation counter ties each decode to its request, so a late result
 * cannot replace a newer one.
 */
#include "presentation/local_gallery/local_encoded_image.h"

#include "core/widgets/picture_node.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPointer>
#include <QQuickWindow>
#include <QtConcurrent>

LocalEncodedImage::LocalEncodedImage(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

LocalEncodedImage::~LocalEncodedImage() = default;

QImage LocalEncodedImage::decode(const QByteArray& bytes, int maxSide) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The limit is a square, so a quarter turn from the auto transform cannot break it: 4000x3000
    // with maxSide 1000 is read as 1000x750. Smaller images are not enlarged, and an unknown size
    // is read in full.
    if (maxSide > 0 && size.isValid() && std::max(size.width(), size.height()) > maxSide)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    return reader.read();
}

void LocalEncodedImage::setBytes(const QByteArray& bytes) {
    if (bytes == m_bytes)
        return;
    m_bytes = bytes;
    emit bytesChanged();
    startDecode();
}

void LocalEncodedImage::setCover(bool cover) {
    if (cover == m_cover)
        return;
    m_cover = cover;
    emit coverChanged();
    update();
}

void LocalEncodedImage::setDecodeSize(int size) {
    if (size == m_decodeSize)
        return;
    m_decodeSize = size;
    emit decodeSizeChanged();
    startDecode();
}

void LocalEncodedImage::startDecode() {
    // Raised even for empty bytes, so a decode still running for the old ones is ignored when it
    // ends.
    const quint64 generation = ++m_generation;
    if (m_ready || m_failed) {
        m_ready = false;
        m_failed = false;
        emit readyChanged();
    }
    // No bytes means no picture, and neither ready nor failed.
    if (m_bytes.isEmpty()) {
        m_image = QImage();
        m_imageChanged = true;
        update();
        return;
    }
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Device pixels: a decodeSize of 200 at ratio 1.5 gives 300. Outside a window the ratio counts
    // as 1.
    const int maxSide = m_decodeSize > 0 ? qRound(m_decodeSize * ratio) : 0;
    const QByteArray bytes = m_bytes;
    auto* watcher = new QFutureWatcher<QImage>(this);
    QPointer<LocalEncodedImage> self(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [self, watcher, generation] {
        watcher->deleteLater();
        // Only the newest bytes count.
        if (!self || generation != self->m_generation)
            return;
        self->m_image = watcher->result();
        self->m_imageChanged = true;
        self->m_ready = !self->m_image.isNull();
        self->m_failed = self->m_image.isNull();
        emit self->readyChanged();
        self->update();
    });
    // Set only after the connection is made, so a decode that ends at once still reaches the
    // handler. The lambda holds its own copies and never touches the item from the worker.
    watcher->setFuture(QtConcurrent::run([bytes, maxSide] { return decode(bytes, maxSide); }));
}

void LocalEncodedImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

QSGNode* LocalEncodedImage::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    return updatePictureNode(this, old, m_image, m_imageChanged, m_cover);
}
