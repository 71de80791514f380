#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A QImage shown cropped to fill the item (the filter strip's previews).
class PhotoEditImageItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
public:
    using QQuickPaintedItem::QQuickPaintedItem;
    QImage image() const { return m_image; }
    void setImage(const QImage& image) {
        m_image = image;
        emit imageChanged();
        update();
    }
    void paint(QPainter* painter) override;
signals:
    void imageChanged();

private:
    QImage m_image;
};
