#pragma once

#include "presentation/photo_editor/photo_edit_document.h"

#include <QImage>

// Renders a document on an upright photo, in this order: the geometry; tune, filter, blur; the
// paint tool's pixelate and blur areas; the strokes (the eraser clears paint only); the text and
// emoji layers. A preview passes a smaller copy of the photo: `sourceSize` is the size the
// document's positions refer to, and everything is scaled by the copy's share of it.
class PhotoEditRenderer {
public:
    static QImage render(const QImage& upright, const PhotoEditDocument& document, QSize sourceSize = {});

    // The strokes alone on a transparent image of the output's size (scale as for render).
    static void paintStrokes(QImage& target, const std::vector<PaintStroke>& strokes,
                             const QTransform& toOutput, double scale);
    static void drawStroke(class QPainter& painter, const PaintStroke& stroke, const QTransform& toOutput,
                           double scale);
    static void paintLayer(class QPainter& painter, const EditLayer& layer, const EditGeometry& geometry,
                           const QTransform& toOutput, double scale);
    // The font family of the emoji layers.
    static QString emojiFamily();
    // Where each layer's text box lies, in output pixels, for picking on the canvas.
    static QPolygonF layerOutline(const EditLayer& layer, const EditGeometry& geometry,
                                  const QTransform& toOutput, double scale);
};
