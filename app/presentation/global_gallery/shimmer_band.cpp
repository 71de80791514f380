/*
 * Draws one tile's view of a light band that sweeps across, as a rounded rectangle of textured
 * triangles. The setters store a value and ask for a repaint; updatePaintNode then computes the
 * band's centre and shifts the texture coordinates by it. The image depends on the peak alone, so
 * moving the band never redraws it and tiles of one window and peak share one texture. The shared
 * map owns the textures, not the nodes, and frees them when the window's scene graph is
 * invalidated.
 */
#include "presentation/global_gallery/shimmer_band.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <QSet>

#include <cmath>
#include <numbers>

namespace {

// The texture holds the band for a centre at 0 over every place a tile can look at: u - x runs from
// -2.6 to 2.6 across it (u from -1 to 1, x from -1.6 to 1.6), v from -1 to 1 down it. The band is a
// linear ramp, so a small texture drawn larger with linear filtering stays exact.
constexpr double kSweepHalfWidth = 2.6;
// Both directions have 40 texels per unit: 208 over a width of 5.2 and 80 over a height of 2.
constexpr int kSweepWidth = 208;
constexpr int kSweepHeight = 80;
constexpr int kCornerSegments = 6;

QImage sweepImage(double peak) {
    QImage image(kSweepWidth, kSweepHeight, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < kSweepHeight; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        // Samples at texel centres, where linear filtering expects the values: row 0 gives -0.9875
        // and row 79 gives 0.9875.
        const double v = -1 + (row + 0.5) * 2 / kSweepHeight;
        for (int column = 0; column < kSweepWidth; ++column) {
            const double s = -kSweepHalfWidth + (column + 0.5) * 2 * kSweepHalfWidth / kSweepWidth;
            // alphaAt depends on u and x only through u - x, so s can stand for u with the centre
            // at 0. The clamp matters for a peak above 1.
            const int level = qBound(0, int(std::lround(ShimmerBand::alphaAt(s, v, 0, peak) * 255)), 255);
            line[column] = qRgba(level, level, level, level); // white, premultiplied
        }
    }
    return image;
}

// One sweep texture per window and peak, made on the render thread and dropped with the window's
// scene graph.
struct SweepTextures {
    // Windows can render on threads of their own, and the destroyed handler changes the set from
    // yet another one.
    QMutex lock;
    QHash<QPair<QQuickWindow*, int>, QSGTexture*> textures;
    // Windows whose signals are connected already, so a second peak or a rebuilt scene graph adds
    // no second connection.
    QSet<QQuickWindow*> watched;
};

SweepTextures& sweepTextures() {
    static SweepTextures all;
    return all;
}

void dropSweepTextures(QQuickWindow* window) {
    SweepTextures& all = sweepTextures();
    QMutexLocker locker(&all.lock);
    for (auto it = all.textures.begin(); it != all.textures.end();) {
        if (it.key().first == window) {
            delete it.value();
            it = all.textures.erase(it);
        } else {
            ++it;
        }
    }
}

QSGTexture* sweepTexture(QQuickWindow* window, double peak) {
    SweepTextures& all = sweepTextures();
    QMutexLocker locker(&all.lock);
    // Thousandths make a stable integer key: 0.3501 and 0.3504 both give 350 and share whichever
    // texture was made first.
    const QPair<QQuickWindow*, int> key(window, int(std::lround(peak * 1000)));
    if (QSGTexture* found = all.textures.value(key))
        return found;
    if (!all.watched.contains(window)) {
        all.watched.insert(window);
        // The signal comes from the render thread while the window lives on the GUI thread. A
        // queued call would delete the textures after their graphics context is gone.
        QObject::connect(
            window, &QQuickWindow::sceneGraphInvalidated, window, [window] { dropSweepTextures(window); },
            Qt::DirectConnection);
        // Forgets the pointer, so a later window at the same address is connected again.
        QObject::connect(window, &QObject::destroyed, [window] {
            SweepTextures& all = sweepTextures();
            QMutexLocker locker(&all.lock);
            all.watched.remove(window);
        });
    }
    QSGTexture* texture = window->createTextureFromImage(sweepImage(peak));
    texture->setFiltering(QSGTexture::Linear);
    texture->setHorizontalWrapMode(QSGTexture::ClampToEdge);
    texture->setVerticalWrapMode(QSGTexture::ClampToEdge);
    all.textures.insert(key, texture);
    return texture;
}

// The outline of a rounded rectangle, clockwise from the top-left corner's arc.
QList<QPointF> roundedOutline(double width, double height, double radius) {
    // The radius is at most half the shorter side: 30 on a 100 by 40 tile becomes 20.
    const double r = std::min({radius, width / 2, height / 2});
    // A square corner is a single point, so the outline has 4 points instead of 28. The angle
    // below then skips its division by segments.
    const int segments = r > 0 ? kCornerSegments : 0;
    const QPointF centres[4] = {{r, r}, {width - r, r}, {width - r, height - r}, {r, height - r}};
    QList<QPointF> points;
    for (int corner = 0; corner < 4; ++corner) {
        const double from = std::numbers::pi * (1 + corner * 0.5); // 180°, 270°, 0°, 90°
        for (int step = 0; step <= segments; ++step) {
            const double angle = from + (segments ? step * (std::numbers::pi / 2) / segments : 0);
            points.append(centres[corner] + QPointF(r * std::cos(angle), r * std::sin(angle)));
        }
    }
    return points;
}

} // namespace

ShimmerBand::ShimmerBand(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

void ShimmerBand::setIndex(int index) {
    if (index == m_index)
        return;
    m_index = index;
    touch();
}

void ShimmerBand::setShimmer(double shimmer) {
    if (shimmer == m_shimmer)
        return;
    m_shimmer = shimmer;
    touch();
}

void ShimmerBand::setPeak(double peak) {
    if (peak == m_peak)
        return;
    m_peak = peak;
    touch();
}

void ShimmerBand::setRadius(double radius) {
    if (radius == m_radius)
        return;
    m_radius = radius;
    touch();
}

void ShimmerBand::geometryChange(const QRectF& next, const QRectF& previous) {
    QQuickItem::geometryChange(next, previous);
    // Vertices are in item coordinates, so a mere move needs no new ones.
    if (next.size() != previous.size())
        update();
}

void ShimmerBand::touch() {
    emit changed();
    update();
}

// Each index is 1/16 of a sweep ahead of the one before, repeating after eight; -1 counts as 7.
// Index 3 at shimmer 0.9 gives 1.0875, wrapped to 0.0875, so the centre is -1.32.
double ShimmerBand::bandCentre(int index, double shimmer) {
    const int offset = ((index % 8) + 8) % 8;
    double phase = std::fmod(shimmer + offset / 16.0, 1.0);
    if (phase < 0)
        phase += 1;
    return phase * 3.2 - 1.6;
}

double ShimmerBand::alphaAt(double u, double v, double x, double peak) {
    // Projection onto the gradient's line from (x - 0.7, -1) to (x + 0.7, 1), whose length squared
    // is 1.4² + 2² = 5.96.
    const double t = ((u - x + 0.7) * 1.4 + (v + 1) * 2) / 5.96;
    if (t <= 0 || t >= 1)
        return 0;
    // Rises linearly to the peak at t = 0.5 and falls back. At u = x and v = 0, t is 2.98 / 5.96 =
    // 0.5, the full peak.
    return peak * (1 - std::abs(2 * t - 1));
}

QSGNode* ShimmerBand::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGGeometryNode*>(old);
    // With nothing to draw the old node is freed here, and a later call starts again from null.
    if (width() <= 0 || height() <= 0 || m_peak <= 0) {
        delete node;
        return nullptr;
    }
    const QList<QPointF> outline = roundedOutline(width(), height(), m_radius);
    const int vertices = int(outline.size()) + 1;
    if (!node) {
        node = new QSGGeometryNode;
        auto* material = new QSGTextureMaterial;
        material->setFiltering(QSGTexture::Linear);
        material->setFlag(QSGMaterial::Blending, true);
        node->setMaterial(material);
        // The node frees its geometry and material, including the old geometry when setGeometry
        // replaces it.
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    auto* material = static_cast<QSGTextureMaterial*>(node->material());
    QSGTexture* texture = sweepTexture(window(), m_peak);
    if (material->texture() != texture) {
        material->setTexture(texture);
        node->markDirty(QSGNode::DirtyMaterial);
    }
    QSGGeometry* geometry = node->geometry();
    // The indices depend only on the vertex count, so a resize rewrites positions alone. The count
    // changes when the radius goes to or from 0.
    if (!geometry || geometry->vertexCount() != vertices) {
        // A fan around the centre: one triangle per edge of the outline.
        geometry = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), vertices,
                                   (vertices - 1) * 3, QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        quint16* indices = geometry->indexDataAsUShort();
        for (int edge = 0; edge < vertices - 1; ++edge) {
            indices[edge * 3] = 0;
            indices[edge * 3 + 1] = quint16(1 + edge);
            // The modulo closes the fan: with 4 outline points, edge 3 joins vertex 4 back to
            // vertex 1.
            indices[edge * 3 + 2] = quint16(1 + (edge + 1) % (vertices - 1));
        }
        node->setGeometry(geometry);
    }
    const double x = bandCentre(m_index, m_shimmer);
    const QRectF sub = texture->normalizedTextureSubRect();
    const auto place = [&](QSGGeometry::TexturedPoint2D& vertex, QPointF point) {
        const double u = 2 * point.x() / width() - 1;
        const double v = 2 * point.y() / height() - 1;
        // Stays within 0 to 1 at the extremes: u = -1 with x = 1.6 gives 0, u = 1 with x = -1.6
        // gives 1.
        const double across = (u - x + kSweepHalfWidth) / (2 * kSweepHalfWidth);
        const double down = (v + 1) / 2;
        vertex.set(float(point.x()), float(point.y()), float(sub.x() + across * sub.width()),
                   float(sub.y() + down * sub.height()));
    };
    QSGGeometry::TexturedPoint2D* data = geometry->vertexDataAsTexturedPoint2D();
    place(data[0], QPointF(width() / 2, height() / 2));
    for (int i = 0; i < outline.size(); ++i)
        place(data[i + 1], outline[i]);
    // The vertices were written in place, which the scene graph does not notice by itself.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
