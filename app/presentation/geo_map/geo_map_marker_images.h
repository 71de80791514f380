#pragma once

#include <QQuickImageProvider>

// The pictures of the map's count markers, "image://geomapmarker/count/<circle>/<label size>/<fill>/
// <border>/<text>/<device pixel ratio>/<label>" (colours as hex without "#"): the circle with its
// 1.5 px border, the label in the code style at weight 600 and a soft shadow, all in one image. One
// picture per marker lets the scene graph draw every marker of the map in one batch (the pictures
// share the texture atlas) instead of a batch per shape and label.
class GeoMapMarkerImageProvider : public QQuickImageProvider {
public:
    static inline const QString kName = QStringLiteral("geomapmarker");
    // The shadow's room around the circle, each side.
    static constexpr int kShadowMargin = 6;

    GeoMapMarkerImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static QImage countMarker(int circleSize, int labelSize, const QColor& fill, const QColor& border,
                              const QColor& text, double devicePixelRatio, const QString& label);
};
