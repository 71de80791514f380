/*
 * The property setters, the end of construction and a change of size lead to reload, which builds
 * a request and takes the picture from the cache or starts a decode. Its outcome goes through
 * show, which keeps the image and asks for a repaint, and updatePaintNode draws it. Late results
 * are held off twice: a replaced m_interest tells the cache that the old request is unwanted, and
 * the callback compares its key with m_requested.
 */
#include "core/widgets/decoded_picture.h"

#include "core/di/service_locator.h"
#include "core/widgets/decoded_image_cache.h"
#include "core/widgets/picture_node.h"

#include <QDebug>
#include <QQuickWindow>

#include <cmath>

DecodedPicture::DecodedPicture(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

DecodedPicture::~DecodedPicture() = default;

void DecodedPicture::setCache(std::shared_ptr<DecodedImageCache> cache) {
    m_cache = std::move(cache);
    reload();
}

void DecodedPicture::setSource(const QUrl& source) {
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    reload();
}

void DecodedPicture::setSourceSize(const QSize& size) {
    if (size == m_sourceSize)
        return;
    m_sourceSize = size;
    emit sourceSizeChanged();
    reload();
}

void DecodedPicture::setCrop(bool crop) {
    if (crop == m_crop)
        return;
    m_crop = crop;
    emit cropChanged();
    reload();
}

void DecodedPicture::setOverlay(PictureOverlay* overlay) {
    if (overlay == m_overlay)
        return;
    // Without this, changes of the former overlay would still cause reloads.
    if (m_overlayChanges)
        disconnect(m_overlayChanges);
    m_overlay = overlay;
    if (m_overlay)
        m_overlayChanges = connect(m_overlay, &PictureOverlay::changed, this, &DecodedPicture::reload);
    emit overlayChanged();
    reload();
}

void DecodedPicture::componentComplete() {
    QQuickItem::componentComplete();
    // Setters called during construction returned early from reload; this makes one request from
    // their final values.
    reload();
}

void DecodedPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_sourceSize.isEmpty() && newGeometry.size() != oldGeometry.size())
        reload();
    // The node's rectangles depend on the item's size, so it is redrawn even when the same picture
    // is kept.
    update();
}

QSize DecodedPicture::decodeSize() const {
    if (!m_sourceSize.isEmpty())
        return m_sourceSize;
    // Rounding up covers a partly filled pixel: a width of 100.5 at ratio 1.5 is 150.75 and gives
    // 151.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
}

void DecodedPicture::show(Status status, const QImage& image) {
    // Measured before m_image is replaced. pictureSize shares the status signal, so a new size
    // must emit it even when the status stays Ready.
    const bool resized = image.size() != m_image.size();
    // Copies that share the same pixels have the same cache key, so no new texture is made for
    // them.
    if (image.cacheKey() != m_image.cacheKey()) {
        m_image = image;
        m_imageChanged = true;
        update();
    }
    if (status != m_status || resized) {
        m_status = status;
        emit statusChanged();
    }
}

void DecodedPicture::reload() {
    if (!isComponentComplete())
        return;
    const QSize size = decodeSize();
    if (m_source.isEmpty() || !m_source.isLocalFile()) {
        // Forgetting the request makes a decode still under way end without effect here.
        m_requested.clear();
        m_shownPath.clear();
        m_interest.reset();
        show(m_source.isEmpty() ? Status::Null : Status::Error, QImage());
        return;
    }
    if (size.isEmpty()) {
        // Not laid out yet: asked for once it has a size.
        m_requested.clear();
        m_shownPath.clear();
        m_interest.reset();
        show(Status::Loading, QImage());
        return;
    }
    DecodeRequest request{m_source.toLocalFile(), size, m_crop};
    if (m_overlay) {
        request.overlayKey = m_overlay->key();
        request.overlay = m_overlay->painter();
        request.logicalSize = QSizeF(width(), height());
    }
    const QString key = request.key();
    // The same picture is already shown or on its way, as when a resize rounds to the same pixels.
    if (key == m_requested && m_status != Status::Null)
        return;
    m_requested = key;
    // Assigning a new token releases the old one, which expires the weak reference held by the
    // previous request.
    m_interest = std::make_shared<int>(0);
    if (!m_cache) {
        try {
            m_cache = sl().get<DecodedImageCache>();
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("Decoded picture: ") + QString::fromUtf8(e.what());
        }
    }
    if (!m_cache) {
        show(Status::Error, QImage());
        return;
    }
    const QString path = request.path;
    if (const std::optional<QImage> cached = m_cache->lookup(request)) {
        m_shownPath = path;
        show(cached->isNull() ? Status::Error : Status::Ready, *cached);
        return;
    }
    // The same file otherwise painted stays on screen meanwhile; another file is not shown.
    if (path != m_shownPath || m_status != Status::Ready) {
        m_shownPath.clear();
        show(Status::Loading, QImage());
    }
    // Capturing this is sound because the item is also the context, and the cache skips the
    // callback once its context is gone.
    m_cache->decode(request, this, m_interest, [this, key, path](const QImage& image) {
        if (key != m_requested)
            return;
        m_shownPath = path;
        show(image.isNull() ? Status::Error : Status::Ready, image);
    });
}

QSGNode* DecodedPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // Decoded to the box already when cropped; a smaller file is cropped to the box's proportions.
    return updatePictureNode(this, old, m_image, m_imageChanged, m_crop);
}
