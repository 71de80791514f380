/*
 * Pure geometry in two steps: a face box given in fractions of the image becomes a pixel square,
 * and that square becomes the scale and offset that make it cover a view.
 */
#include "presentation/people/face_crop.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

std::optional<FaceCropSquare> faceCropSquare(double width, double height, const FaceBboxEntity& box,
                                             double padding) {
    // In a 1000 × 800 image a box of 0.1 × 0.2 measures 100 × 160 pixels, so with padding 2 the
    // side is 320.
    double side = std::max(box.w * width, box.h * height);
    if (!(side > 0) || !(width > 0) || !(height > 0))
        return std::nullopt;
    side = std::min(side * padding, std::min(width, height));
    if (!(side > 0))
        return std::nullopt;
    FaceCropSquare crop;
    crop.side = side;
    // The side is at most the shorter edge, so the upper bound is never negative, as std::clamp
    // requires. A centre at 50 with side 320 gives -110, which becomes 0.
    crop.left = std::clamp((box.x + box.w / 2) * width - side / 2, 0.0, width - side);
    crop.top = std::clamp((box.y + box.h / 2) * height - side / 2, 0.0, height - side);
    return crop;
}

std::optional<FaceCropDrawing> faceCropDrawing(const FaceCropSquare& crop, double viewWidth,
                                               double viewHeight) {
    if (!qIsFinite(viewWidth) || !qIsFinite(viewHeight) || !(crop.side > 0))
        return std::nullopt;
    FaceCropDrawing drawing;
    // The larger ratio leaves no gap; in the other direction the square overflows equally on both
    // sides.
    drawing.scale = std::max(viewWidth / crop.side, viewHeight / crop.side);
    drawing.dx = -crop.left * drawing.scale + (viewWidth - crop.side * drawing.scale) / 2;
    drawing.dy = -crop.top * drawing.scale + (viewHeight - crop.side * drawing.scale) / 2;
    return drawing;
}
