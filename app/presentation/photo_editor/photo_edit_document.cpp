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
    for (int i = 0; i < ((quarterTurns % 4) + 4) % 4; ++i) {
        t = t * QTransform(0, 1, -1, 0, b, 0);
        std::swap(a, b);
    }
    const QRectF c = cropIn(source);
    return t * QTransform::fromTranslate(-c.x(), -c.y());
}

QSize EditGeometry::outputSize(QSize source) const {
    const QRectF c = cropIn(source);
    return QSize(std::max(1, int(std::lround(c.width()))), std::max(1, int(std::lround(c.height()))));
}

QRectF cropForRatio(CropRatio ratio, QSize turned, QSize source) {
    double rw = 0;
    double rh = 0;
    switch (ratio) {
    case CropRatio::Free:
        return QRectF(QPointF(0, 0), QSizeF(turned));
    case CropRatio::Original:
        rw = source.width();
        rh = source.height();
        break;
    case CropRatio::Square:
        rw = 1;
        rh = 1;
        break;
    case CropRatio::FourThree:
        rw = 4;
        rh = 3;
        break;
    case CropRatio::ThreeFour:
        rw = 3;
        rh = 4;
        break;
    case CropRatio::SixteenNine:
        rw = 16;
        rh = 9;
        break;
    case CropRatio::NineSixteen:
        rw = 9;
        rh = 16;
        break;
    }
    double w = turned.width();
    double h = std::floor(w * rh / rw);
    if (h > turned.height()) {
        h = turned.height();
        w = std::floor(h * rw / rh);
    }
    return QRectF(std::floor((turned.width() - w) / 2), std::floor((turned.height() - h) / 2), w, h);
}

int PhotoEditDocument::nextLayerId() const {
    int id = 0;
    for (const auto& l : layers)
        id = std::max(id, l.id);
    return id + 1;
}

const EditLayer* PhotoEditDocument::layer(int id) const {
    for (const auto& l : layers)
        if (l.id == id)
            return &l;
    return nullptr;
}

void EditHistory::push(PhotoEditDocument next) {
    if (next == current())
        return;
    m_steps.erase(m_steps.begin() + long(m_cursor) + 1, m_steps.end());
    m_steps.push_back(std::move(next));
    m_cursor = m_steps.size() - 1;
}
