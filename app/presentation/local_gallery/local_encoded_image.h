#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Draws encoded image bytes (JPEG, PNG, …), decoded on a worker at the size they are shown at. The
// previous picture stays until the new one is decoded. cover crops to fill the item, else it fits
// inside, centred; paintedWidth/paintedHeight give the fitted size.
class LocalEncodedImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
    Q_PROPERTY(bool cover READ cover WRITE setCover NOTIFY coverChanged)
    // The longer side to decode at, in logical pixels; 0 decodes at full size.
    Q_PROPERTY(int decodeSize READ decodeSize WRITE setDecodeSize NOTIFY decodeSizeChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY readyChanged)
    Q_PROPERTY(QSizeF sourceSize READ sourceSize NOTIFY readyChanged)
public:
    explicit LocalEncodedImage(QQuickItem* parent = nullptr);
    ~LocalEncodedImage() override;

    QByteArray bytes() const { return m_bytes; }
    void setBytes(const QByteArray& bytes);
    bool cover() const { return m_cover; }
    void setCover(bool cover);
    int decodeSize() const { return m_decodeSize; }
    void setDecodeSize(int size);
    // The current bytes are decoded and drawn.
    bool ready() const { return m_ready; }
    bool failed() const { return m_failed; }
    QSizeF sourceSize() const { return m_image.size(); }

    // Decodes so that the longer side is at most maxSide (0: full size).
    static QImage decode(const QByteArray& bytes, int maxSide);

signals:
    void bytesChanged();
    void coverChanged();
    void decodeSizeChanged();
    void readyChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void startDecode();

    QByteArray m_bytes;
    bool m_cover = true;
    int m_decodeSize = 0;
    QImage m_image;
    bool m_imageChanged = false;
    bool m_ready = false;
    bool m_failed = false;
    quint64 m_generation = 0;
};
