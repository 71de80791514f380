#pragma once

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// What a picture view paints into its decoded picture (a sheen, the badges of a tile), so that a
// view that would draw those as layers over the picture on every frame draws the picture alone.
// The painting runs on a decoding worker, on the picture in device pixels; `logicalSize` is the
// view's size, so that the overlay places its parts in the view's units.
class PictureOverlay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An overlay is one of its kinds (GalleryTileOverlay).")
public:
    using Painter = std::function<void(QImage& picture, QSizeF logicalSize)>;

    using QObject::QObject;
    // Tells what is painted: a picture painted with another key is another picture.
    virtual QString key() const = 0;
    // Paints with its own copy of the overlay's values: it may run after the overlay changed.
    virtual Painter painter() const = 0;

signals:
    void changed();
};
