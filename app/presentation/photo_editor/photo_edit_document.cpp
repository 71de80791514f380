/*
 * Maps points and sizes of the upright source photo to the edited output, and records edit steps.
 * A geometry mirrors, then turns, then moves the crop's corner to the origin; transform and
 * outputSize both take the crop from cropIn, so positions and size agree. The ratio functions work
 * on the photo as already turned. The history keeps whole documents and moves a cursor among them.
 */
#include "presentation/photo_editor/photo_edit_document.h"

#include <algorithm>
#include <cmath>

QRectF EditGeometry::cropIn(QSize source) const {
    const QRectF whole(QPointF(0, 0), QSizeF(turnedSize(source)));
    return crop.isEmpty() ? whole : crop.intersected(whole);
}

QTransform EditGeometry::transform(QSize source) const {
    const double w = source.width();
    const double h = source.height();
    QTransform t;
    if (flipped)
        t = QTransform(-1, 0, 0, 1, w, 0);
    // Each clockwise quarter turn maps (x, y) of an image of size (a, b) to (b - y, x).
    double a = w;
    double b = h;
    // The double modulo brings a negative count into 0..3 as well: -1 gives three turns. On a
    // 400×300 source one turn sends (0, 0) to (300, 0).
    for (int i = 0; i < ((quarterTurns % 4) + 4) % 4; ++i) {
        t = t * QTransform(0, 1, -1, 0, b, 0);
        std::swap(a, b);
    }
    const QRectF c = cropIn(source);
    return t * QTransform::fromTranslate(-c.x(), -c.y());
}

QSize EditGeometry::outputSize(QSize source) const {
    const QRectF c = cropIn(source);
    // At least one pixel each way, even when the crop misses the photo.
    return QSize(std::max(1, int(std::lround(c.width()))), std::max(1, int(std::lround(c.height()))));
}

double ratioAspect(CropRatio ratio, QSize turned) {
    switch (ratio) {
    case CropRatio::Free:
        return 0;
    case CropRatio::Original:
        return turned.height() > 0 ? double(turned.width()) / turned.height() : 0;
    case CropRatio::Square:
        return 1;
    case CropRatio::FourThree:
        return 4.0 / 3.0;
    case CropRatio::ThreeFour:
        return 3.0 / 4.0;
    case CropRatio::SixteenNine:
        return 16.0 / 9.0;
    case CropRatio::NineSixteen:
        return 9.0 / 16.0;
    }
    return 0;
}

CropRatio turnedRatio(CropRatio ratio) {
    switch (ratio) {
    case CropRatio::FourThree:
        return CropRatio::ThreeFour;
    case CropRatio::ThreeFour:
        return CropRatio::FourThree;
    case CropRatio::SixteenNine:
        return CropRatio::NineSixteen;
    case CropRatio::NineSixteen:
        return CropRatio::SixteenNine;
    default:
        return ratio; // Free, Square and Original (the turned photo's own) look the same turned
    }
}

QRectF cropForRatio(CropRatio ratio, QSize turned) {
    const double aspect = ratioAspect(ratio, turned);
    if (aspect <= 0)
        return QRectF(QPointF(0, 0), QSizeF(turned));
    double w = turned.width();
    double h = std::floor(w / aspect);
    // Full width is tried first, full height if that is too tall. Square on 4000×3000 starts with
    // h = 4000, so both sides become 3000 and x is 500.
    if (h > turned.height()) {
        h = turned.height();
        w = std::floor(h * aspect);
    }
    return QRectF(std::floor((turned.width() - w) / 2), std::floor((turned.height() - h) / 2), w, h);
}

int PhotoEditDocument::nextLayerId() const {
    int id = 0;
    for (const auto& l : layers)
        id = std::max(id, l.id);
    // Ids start at 1, which leaves 0 free to mean no layer.
    return id + 1;
}

const EditLayer* PhotoEditDocument::layer(int id) const {
    for (const auto& l : layers)
        if (l.id == id)
            return &l;
    return nullptr;
}

void EditHistory::push(PhotoEditDocument next) {
    // Must come before the erase: an unchanged document adds no step and keeps the redo tail.
    if (next == current())
        return;
    m_steps.erase(m_steps.begin() + long(m_cursor) + 1, m_steps.end());
    m_steps.push_back(std::move(next));
    m_cursor = m_steps.size() - 1;
}
