#pragma once

#include "core/widgets/picture_overlay.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class DecodedImageCache;

// A local picture file drawn through the shared decoded-picture cache: a picture decoded before
// (by this view or another at the same size) is drawn in the frame that asks for it, any other is
// decoded on a worker and drawn when it is ready. Cropped from its centre to fill the item, or
// fitted inside it, centred. Nothing is drawn while another file loads (a new source never shows
// the previous one's picture); the same file at another size or with another overlay keeps its
// picture on screen until the new one is ready.
class DecodedPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // The size to decode at, in device pixels; empty: the item's size.
    Q_PROPERTY(QSize sourceSize READ sourceSize WRITE setSourceSize NOTIFY sourceSizeChanged)
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)
    // What is painted into the picture (none: the file as it is).
    Q_PROPERTY(PictureOverlay* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY statusChanged)
public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit DecodedPicture(QQuickItem* parent = nullptr);
    ~DecodedPicture() override;

    // Tests give the cache; otherwise it is the service locator's.
    void setCache(std::shared_ptr<DecodedImageCache> cache);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    QSize sourceSize() const { return m_sourceSize; }
    void setSourceSize(const QSize& size);
    bool crop() const { return m_crop; }
    void setCrop(bool crop);
    PictureOverlay* overlay() const { return m_overlay; }
    void setOverlay(PictureOverlay* overlay);
    Status status() const { return m_status; }
    // The decoded picture's size in pixels (empty unless ready).
    QSize pictureSize() const { return m_image.size(); }

signals:
    void sourceChanged();
    void sourceSizeChanged();
    void cropChanged();
    void overlayChanged();
    void statusChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    QSize decodeSize() const;
    void reload();
    void show(Status status, const QImage& image);

    std::shared_ptr<DecodedImageCache> m_cache;
    QUrl m_source;
    QSize m_sourceSize;
    bool m_crop = true;
    QPointer<PictureOverlay> m_overlay;
    QMetaObject::Connection m_overlayChanges;
    Status m_status = Status::Null;
    QImage m_image;
    bool m_imageChanged = false;
    // What the shown picture or the decode under way was asked for, and the file shown.
    QString m_requested;
    QString m_shownPath;
    // Dropped whenever another picture is asked for: the cache then need not decode the last one.
    std::shared_ptr<int> m_interest;
};
