/*
 * Draws the editor's preview fitted into the item, then the stroke in progress and the selected
 * layer's frame on top. The bloc supplies the picture and its output size, while the canvas holds
 * only the zoom and the pan. shownSize and imageRect derive the picture's place from these, and
 * painting and both point conversions build on that rectangle, so they agree. Whatever changes the
 * size of the item or the picture has to clamp the pan again.
 */
#include "presentation/photo_editor/photo_edit_canvas.h"

#include "presentation/photo_editor/photo_edit_renderer.h"
#include "presentation/photo_editor/photo_editor_bloc.h"

#include <QPainter>

PhotoEditCanvas::PhotoEditCanvas(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PhotoEditCanvas::setBloc(PhotoEditorBloc* bloc) {
    if (m_bloc == bloc)
        return;
    // Without this the former bloc would go on repainting the canvas and moving its pan.
    if (m_bloc)
        disconnect(m_bloc, nullptr, this, nullptr);
    m_bloc = bloc;
    if (m_bloc) {
        // A new preview alone leaves the geometry as it is, so a repaint is enough.
        connect(m_bloc, &PhotoEditorBloc::previewChanged, this, [this] { update(); });
        connect(m_bloc, &PhotoEditorBloc::changed, this, [this] {
            m_pan = clampedPan(m_pan); // a crop or a turn changes the picture's size
            update();
            emit viewChanged();
        });
    }
    emit blocChanged();
    emit viewChanged();
    update();
}

void PhotoEditCanvas::setZoom(double zoom) {
    // Zoom 1 shows the whole picture. Zooming out leaves less room to pan, so the old pan may have
    // to shrink with it.
    m_zoom = std::clamp(zoom, 1.0, 8.0);
    m_pan = clampedPan(m_pan);
    emit viewChanged();
    update();
}

void PhotoEditCanvas::setPan(QPointF pan) {
    m_pan = clampedPan(pan);
    emit viewChanged();
    update();
}

QSizeF PhotoEditCanvas::shownSize() const {
    if (!m_bloc)
        return {};
    const QSizeF out = m_bloc->outputSize();
    if (out.isEmpty() || width() <= 0 || height() <= 0)
        return {};
    // An output of 4000 x 3000 in an item of 800 x 800 is fitted to 800 x 600; zoom 2 makes it
    // 1600 x 1200.
    return out.scaled(QSizeF(width(), height()), Qt::KeepAspectRatio) * m_zoom;
}

QPointF PhotoEditCanvas::clampedPan(QPointF pan) const {
    const QSizeF shown = shownSize();
    // Half of what sticks out on an axis is the room to each side: 1600 x 1200 in 800 x 800 gives
    // 400 across and 200 down. An axis that fits has no room, which keeps the picture centred
    // there, and an empty size resets the pan to zero.
    const double roomX = std::max(0.0, (shown.width() - width()) / 2);
    const double roomY = std::max(0.0, (shown.height() - height()) / 2);
    return {std::clamp(pan.x(), -roomX, roomX), std::clamp(pan.y(), -roomY, roomY)};
}

void PhotoEditCanvas::resetView() {
    m_zoom = 1;
    m_pan = {};
    emit viewChanged();
    update();
}

void PhotoEditCanvas::geometryChange(const QRectF& n, const QRectF& o) {
    QQuickPaintedItem::geometryChange(n, o);
    m_pan = clampedPan(m_pan);
    emit viewChanged();
}

QRectF PhotoEditCanvas::imageRect() const {
    const QSizeF fitted = shownSize();
    if (fitted.isEmpty())
        return {};
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2) + m_pan, fitted);
}

// From item coordinates to output pixels. With 4000 x 3000 shown as 800 x 600 at (0, 100), the
// factor is 5 and the point (400, 400) becomes (2000, 1500). Without a picture the result is (0,
// 0).
QPointF PhotoEditCanvas::toImage(QPointF p) const {
    const QRectF r = imageRect();
    if (!m_bloc || r.isEmpty())
        return {};
    const double s = m_bloc->outputSize().width() / r.width();
    return (p - r.topLeft()) * s;
}

QPointF PhotoEditCanvas::fromImage(QPointF p) const {
    const QRectF r = imageRect();
    if (!m_bloc || r.isEmpty())
        return {};
    const double s = r.width() / m_bloc->outputSize().width();
    return r.topLeft() + p * s;
}

void PhotoEditCanvas::paint(QPainter* painter) {
    if (!m_bloc)
        return;
    const QRectF r = imageRect();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    if (!m_bloc->preview().isNull())
        painter->drawImage(r, m_bloc->preview());
    // The lower bound of 1 avoids a division by zero while the output has no width.
    const double s = r.width() / std::max(1, m_bloc->outputSize().width());
    // Scales first and moves second, the same mapping as fromImage.
    const QTransform view = QTransform::fromScale(s, s) * QTransform::fromTranslate(r.x(), r.y());
    // The stroke being drawn, as vector data over the preview.
    if (const auto& pending = m_bloc->pendingStroke()) {
        // The clip and the transform set below apply to the stroke alone; restore removes them
        // before the layer's frame is drawn.
        painter->save();
        painter->setClipRect(r);
        // Takes the stroke's points to output pixels first and then to the item.
        const QTransform t = m_bloc->toOutput() * view;
        if (pending->isArea() && pending->points.size() > 1) {
            painter->setPen(QPen(Qt::white, 1.5, Qt::DashLine));
            painter->setBrush(QColor(255, 255, 255, 40));
            // Only the first and last points span the area. Normalizing allows for a drag upwards
            // or to the left, which would give a negative size.
            painter->drawRect(
                t.mapRect(QRectF(pending->points.first(), pending->points.last()).normalized()));
        } else if (pending->mode == PaintMode::Polygon) {
            QPolygonF pts;
            for (const QPointF& p : pending->points)
                pts << t.map(p);
            // The points are already mapped to the item, so the pen is scaled by hand and kept at
            // least 1 wide: a width of 4 at scale 0.2 would be 0.8. The dot on the first point
            // keeps its radius of 5 at every zoom.
            painter->setPen(
                QPen(pending->color, std::max(1.0, pending->width * s), Qt::SolidLine, Qt::RoundCap));
            painter->drawPolyline(pts);
            painter->setBrush(Qt::white);
            painter->drawEllipse(pts.first(), 5, 5);
        } else {
            PaintStroke shown = *pending;
            if (shown.mode == PaintMode::Eraser) {
                shown.mode = PaintMode::FreeStyle; // clearing would punch through the canvas
                shown.color = QColor(255, 255, 255, 110);
            }
            // drawStroke works in output pixels; the painter carries the view transform.
            painter->setTransform(view, true);
            PhotoEditRenderer::drawStroke(*painter, shown, m_bloc->toOutput(), 1.0);
        }
        painter->restore();
    }
    // The selected layer's frame.
    const QVariantList outline = m_bloc->layerOutline(m_bloc->selectedLayer());
    if (!outline.isEmpty()) {
        QPolygonF poly;
        for (const QVariant& v : outline)
            poly << view.map(v.toPointF());
        // Drops the brush a polygon stroke or an area may have needed, so the frame stays
        // unfilled. Its corners are mapped one by one, which leaves the pen's width independent of
        // the zoom.
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QColor(255, 255, 255, 220), 1.5, Qt::DashLine));
        painter->drawPolygon(poly);
    }
}
