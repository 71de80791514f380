/*
 * Turns a photo and an edit document into the finished picture. Pixel work comes first, on an
 * image already turned and cropped; strokes and layers are then drawn over it through one
 * transform from source to output pixels. The same code serves preview and final output: the
 * scale, the copy's width over the source's width, is applied to positions, pen widths, font sizes
 * and effect amounts alike. Layer drawing and layer outlines share their font, box and frame, so a
 * click hits what is seen.
 */
#include "presentation/photo_editor/photo_edit_renderer.h"

#include "presentation/photo_editor/photo_tune.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
QFont layerFont(const EditLayer& layer, double scale) {
    QFont font = layer.kind == LayerKind::Emoji ? QFont(PhotoEditRenderer::emojiFamily()) : QFont();
    // QFont accepts only pixel sizes above zero. Size 64 on a quarter-size preview gives 16.
    font.setPixelSize(std::max(1, int(std::lround(layer.size * scale))));
    return font;
}

// The box is centred on the origin so that layerFrame turns and scales the text about its middle.
// Empty content is measured as a space, which keeps the box from collapsing.
QRectF textBox(const EditLayer& layer, const QFont& font) {
    const QFontMetricsF metrics(font);
    const QRectF box = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), int(layer.alignment) | Qt::TextDontClip,
                                            layer.content.isEmpty() ? QStringLiteral(" ") : layer.content);
    return QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height());
}

// The painter's frame of a layer: its centre mapped like the photo, turned like the photo, its own
// rotation and scale. A flip moves the layer but does not mirror its glyphs.
QTransform layerFrame(const EditLayer& layer, const EditGeometry& geometry, const QTransform& toOutput) {
    // Points go through these calls in reverse: scaled, then rotated, then moved to the centre. A
    // mirror reverses the sense of rotation, hence the sign: with one quarter turn and a rotation
    // of 30, the angle is 120 unflipped and 60 flipped.
    const QPointF centre = toOutput.map(layer.position);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(geometry.quarterTurns * 90 + (geometry.flipped ? -layer.rotation : layer.rotation));
    t.scale(layer.scale, layer.scale);
    return t;
}

// Corners lie every 60 degrees on the ellipse inside the box, starting at the middle of the right
// side; a 200×100 box at the origin gives (200, 50) first.
QPolygonF hexagon(const QRectF& r) {
    QPolygonF p;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 3 * i;
        p << QPointF(r.center().x() + r.width() / 2 * std::cos(a),
                     r.center().y() + r.height() / 2 * std::sin(a));
    }
    return p;
}

void drawArrow(QPainter& p, QPointF from, QPointF to, double width) {
    p.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    // The width is already in target pixels here: a pen of 8 gets barbs of 32, and thin pens at
    // least 12.
    const double head = std::max(12.0, width * 4);
    for (double side : {-1.0, 1.0}) {
        // Each barb points back along the line, opened by π/7, about 26 degrees, to either side.
        const double a = angle + M_PI + side * M_PI / 7;
        p.drawLine(to, to + QPointF(std::cos(a) * head, std::sin(a) * head));
    }
}
} // namespace

QString PhotoEditRenderer::emojiFamily() {
    return QStringLiteral("Noto Color Emoji");
}

// Strokes are drawn in document order, so an eraser clears only the paint laid down before it. The
// target needs an alpha channel for that.
void PhotoEditRenderer::paintStrokes(QImage& target, const std::vector<PaintStroke>& strokes,
                                     const QTransform& toOutput, double scale) {
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    for (const PaintStroke& s : strokes)
        drawStroke(p, s, toOutput, scale);
}

void PhotoEditRenderer::drawStroke(QPainter& p, const PaintStroke& s, const QTransform& toOutput,
                                   double scale) {
    {
        if (s.points.isEmpty() || s.isArea() || s.mode == PaintMode::MoveZoom)
            return;
        QPolygonF pts;
        for (const QPointF& pt : s.points)
            pts << toOutput.map(pt);
        const double width = std::max(1.0, s.width * scale);
        QPen pen(s.color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (s.mode == PaintMode::DashLine)
            pen.setStyle(Qt::DashLine);
        if (s.mode == PaintMode::DashDotLine)
            pen.setStyle(Qt::DashDotLine);
        // Set for each stroke because the painter is shared; otherwise strokes after an eraser
        // would clear too.
        p.setCompositionMode(s.mode == PaintMode::Eraser ? QPainter::CompositionMode_Clear
                                                         : QPainter::CompositionMode_SourceOver);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QPointF a = pts.first();
        const QPointF b = pts.last();
        switch (s.mode) {
        case PaintMode::FreeStyle:
        case PaintMode::Eraser:
            // A polyline of one point draws nothing, so a single tap is drawn as a dot, round
            // because of the pen's cap.
            if (pts.size() == 1)
                p.drawPoint(a);
            else
                p.drawPolyline(pts);
            break;
        case PaintMode::Line:
        case PaintMode::DashLine:
        case PaintMode::DashDotLine:
            p.drawLine(a, b);
            break;
        case PaintMode::Arrow:
            drawArrow(p, a, b, width);
            break;
        case PaintMode::Rectangle:
            // A drag up or to the left gives a negative size, which normalized turns into a proper
            // rectangle.
            p.drawRect(QRectF(a, b).normalized());
            break;
        case PaintMode::Circle:
            p.drawEllipse(QRectF(a, b).normalized());
            break;
        case PaintMode::Hexagon:
            p.drawPolygon(hexagon(QRectF(a, b).normalized()));
            break;
        case PaintMode::Polygon:
            p.drawPolygon(pts);
            break;
        default:
            break;
        }
    }
}

void PhotoEditRenderer::paintLayer(QPainter& p, const EditLayer& layer, const EditGeometry& geometry,
                                   const QTransform& toOutput, double scale) {
    const QFont font = layerFont(layer, scale);
    p.save();
    // Combined with the painter's own transform, not replacing it; save and restore keep one
    // layer's frame from leaking into the next.
    p.setTransform(layerFrame(layer, geometry, toOutput), true);
    p.setFont(font);
    p.setPen(layer.color);
    p.drawText(textBox(layer, font), int(layer.alignment) | Qt::AlignVCenter, layer.content);
    p.restore();
}

QPolygonF PhotoEditRenderer::layerOutline(const EditLayer& layer, const EditGeometry& geometry,
                                          const QTransform& toOutput, double scale) {
    return layerFrame(layer, geometry, toOutput).map(QPolygonF(textBox(layer, layerFont(layer, scale))));
}

QImage PhotoEditRenderer::render(const QImage& upright, const PhotoEditDocument& doc, QSize sourceSize) {
    if (upright.isNull())
        return {};
    // Without a source size the image is the source itself, and the scale is 1.
    if (sourceSize.isEmpty())
        sourceSize = upright.size();
    const double scale = double(upright.width()) / sourceSize.width();
    const EditGeometry& g = doc.geometry;

    // 1–2. The geometry, on the photo's own pixels (exact for turns and flips).
    // Mirrored first, then turned clockwise (QImage::transformed moves the result to the origin).
    const QTransform mirror = g.flipped ? QTransform(-1, 0, 0, 1, 0, 0) : QTransform();
    const QTransform turnFlip = mirror * QTransform().rotate(90 * g.quarterTurns);
    QImage image = upright.convertToFormat(QImage::Format_RGB32);
    if (g.flipped || g.quarterTurns % 4)
        image = image.transformed(turnFlip);
    const QRectF c = g.cropIn(sourceSize);
    // The crop is in full-size pixels: x 400 and width 2000 become 100 and 500 on a quarter-size
    // copy.
    const QRect cropPx(int(std::lround(c.x() * scale)), int(std::lround(c.y() * scale)),
                       std::max(1, int(std::lround(c.width() * scale))),
                       std::max(1, int(std::lround(c.height() * scale))));
    // Rounding can push the rectangle a pixel past the edge, and copy would fill that strip with
    // black.
    if (cropPx != image.rect())
        image = image.copy(cropPx.intersected(image.rect()));
    // Full-size output pixels first, then shrunk to the copy; the turn, mirror and crop offset are
    // inside.
    QTransform toOutput = g.transform(sourceSize) * QTransform::fromScale(scale, scale);

    // 3. Tune, filter, blur of the whole photo.
    PhotoTune::apply(image, doc.tune, scale);
    PhotoFilters::apply(image, doc.filter);
    if (doc.blur > 0) {
        const double shortSide = std::min(sourceSize.width(), sourceSize.height());
        // Full strength is 3% of the photo's short side: 0.5 on a side of 3000 at scale 0.25 gives
        // 11. Tying it to the photo's size makes the preview look like the final picture.
        PixelOps::blur(image, std::max(1, int(std::lround(doc.blur * shortSide * 0.03 * scale))));
    }

    // 4. The pixelate and blur areas.
    for (const PaintStroke& s : doc.strokes) {
        if (!s.isArea() || s.points.size() < 2)
            continue;
        // Grown outwards to whole pixels and clipped, as the crop may have cut off part of the
        // area.
        const QRect area = toOutput.mapRect(QRectF(s.points.first(), s.points.last()).normalized())
                               .toAlignedRect()
                               .intersected(image.rect());
        if (area.isEmpty())
            continue;
        // Each area starts from the result of the earlier ones, so overlapping areas add up.
        QImage part = image.copy(area);
        const int amount = std::max(2, int(std::lround(std::max(4.0, s.width * 2) * scale)));
        if (s.mode == PaintMode::Pixelate)
            PixelOps::pixelate(part, amount);
        else
            PixelOps::blur(part, amount);
        // This painter ends with the statement; an image can have only one active painter, and
        // another is opened below.
        QPainter(&image).drawImage(area.topLeft(), part);
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // 5. The strokes on a layer of their own, so the eraser clears paint and never the photo.
    bool anyStroke = false;
    for (const PaintStroke& s : doc.strokes)
        anyStroke =
            anyStroke || (!s.isArea() && s.mode != PaintMode::Eraser && s.mode != PaintMode::MoveZoom);
    // Erasers alone have nothing to clear, so no extra layer is made for them.
    if (anyStroke) {
        QImage paint(image.size(), QImage::Format_ARGB32_Premultiplied);
        paint.fill(Qt::transparent);
        paintStrokes(paint, doc.strokes, toOutput, scale);
        painter.drawImage(0, 0, paint);
    }
    // 6. Text and emoji.
    for (const EditLayer& layer : doc.layers)
        paintLayer(painter, layer, g, toOutput, scale);
    painter.end();
    return image;
}
