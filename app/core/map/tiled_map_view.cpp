/*
 * Keeps the camera as a centre in unit coordinates and a zoom, both changed through setCamera
 * alone. Pans, zooms, drags and fling steps work out a new centre by dividing pixel distances by
 * the world's width; setCamera then clamps it, moves the layer anchor when needed and emits the
 * signals. A drag collects timed samples, and its end turns the recent ones into a velocity that a
 * timer spends through panBy until it fades.
 */
#include "core/map/tiled_map_view.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {
// The moments of a drag whose movement sets the speed of its fling.
constexpr qint64 kVelocityWindowMs = 100;
// How far the camera may move from the layers' anchor before items are placed again (pixels).
constexpr double kLayerReach = 1 << 20;
} // namespace

TiledMapView::TiledMapView(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, false);
    setClip(true);
    m_fling.setInterval(16);
    m_fling.setTimerType(Qt::PreciseTimer);
    connect(&m_fling, &QTimer::timeout, this, &TiledMapView::flingStep);
}

void TiledMapView::setMinZoom(double zoom) {
    if (zoom == m_minZoom)
        return;
    m_minZoom = zoom;
    emit zoomLimitsChanged();
    // Applying the present camera again pulls the zoom inside the new limits; if it already fits,
    // nothing moves and no camera signal is sent.
    setCamera(m_centre, m_zoom);
}

void TiledMapView::setMaxZoom(double zoom) {
    if (zoom == m_maxZoom)
        return;
    m_maxZoom = zoom;
    emit zoomLimitsChanged();
    setCamera(m_centre, m_zoom);
}

// The origin is the view position of the world's north-west corner, so the view's own top left
// lies at −origin / size in unit coordinates. A view wholly east of the world gets 180 for both
// west and east.
WebMercator::Bounds TiledMapView::bounds() const {
    const double size = worldSize();
    const WebMercator::LatLon topLeft = WebMercator::fromUnit(QPointF(-originX() / size, -originY() / size));
    const WebMercator::LatLon bottomRight =
        WebMercator::fromUnit(QPointF((width() - originX()) / size, (height() - originY()) / size));
    return WebMercator::clipped({topLeft.longitude, bottomRight.latitude, bottomRight.longitude, topLeft.latitude});
}

void TiledMapView::setCamera(QPointF centre, double zoom) {
    // std::clamp needs its lower bound not to exceed the upper one, hence the inner max: with
    // limits 5 and 3 the zoom becomes 5.
    zoom = std::clamp(zoom, m_minZoom, std::max(m_minZoom, m_maxZoom));
    // A NaN passes through the clamp, so the test comes after it; a rejected call leaves the
    // camera as it was.
    if (!std::isfinite(zoom) || !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return;
    // Latitudes stay within the square world; longitudes may leave it.
    centre.setY(std::clamp(centre.y(), 0.0, 1.0));
    const bool zoomed = zoom != m_zoom;
    const bool moved = centre != m_centre;
    if (!zoomed && !moved)
        return;
    m_centre = centre;
    m_zoom = zoom;
    const double size = worldSize();
    // At zoom 12 the world is 256 × 4096 = 2^20 pixels wide, so a pan there must cover more than a
    // whole world before the anchor moves.
    const bool farFromLayer = std::fabs(m_centre.x() - m_layerUnit.x()) * size > kLayerReach ||
                              std::fabs(m_centre.y() - m_layerUnit.y()) * size > kLayerReach;
    if (zoomed || farFromLayer) {
        // The anchor changes before any signal, so that handlers reading layerUnit or layerX see
        // the new values.
        m_layerUnit = m_centre;
        emit placementChanged();
    }
    emit originChanged();
    emit cameraChanged();
}

void TiledMapView::moveTo(double latitude, double longitude, double zoom) {
    stopFling();
    setCamera(WebMercator::toUnit(latitude, longitude), zoom);
}

void TiledMapView::panBy(double dx, double dy) {
    const double size = worldSize();
    // Content moving right means a camera moving left, hence the minus: at zoom 2 (1024 pixels) a
    // dx of 256 lowers the centre's x by 0.25.
    setCamera(QPointF(m_centre.x() - dx / size, m_centre.y() - dy / size), m_zoom);
}

void TiledMapView::zoomAround(double x, double y, double zoom) {
    // Clamped here as well as in setCamera, because the new centre must be computed for the zoom
    // that will really be set; otherwise the map would slide when zooming against a limit.
    zoom = std::clamp(zoom, m_minZoom, std::max(m_minZoom, m_maxZoom));
    const double before = worldSize();
    // The unit position under the point stays under it.
    const QPointF under((x - originX()) / before, (y - originY()) / before);
    const double after = WebMercator::worldSize(zoom);
    // In a view 800 wide centred on 0.5, zooming from 2 to 3 at x = 600 gives under = 712 / 1024 =
    // 0.6953 and a centre of 0.6953 − 200 / 2048 = 0.5977.
    const QPointF centre(under.x() - (x - width() / 2.0) / after, under.y() - (y - height() / 2.0) / after);
    setCamera(centre, zoom);
}

void TiledMapView::beginDrag() {
    stopFling();
    m_dragSamples.clear();
    m_dragClock.start();
}

void TiledMapView::dragBy(double dx, double dy) {
    if (!m_dragClock.isValid())
        m_dragClock.start();
    const qint64 now = m_dragClock.elapsed();
    m_dragSamples.push_back({now, dx, dy});
    while (!m_dragSamples.empty() && now - m_dragSamples.front().atMs > kVelocityWindowMs)
        m_dragSamples.pop_front();
    panBy(dx, dy);
}

void TiledMapView::endDrag() {
    if (!m_dragClock.isValid())
        return;
    const qint64 now = m_dragClock.elapsed();
    m_dragClock.invalidate();
    // Trimmed again at the release: a pointer held still for more than 100 ms leaves no samples,
    // and so no fling.
    while (!m_dragSamples.empty() && now - m_dragSamples.front().atMs > kVelocityWindowMs)
        m_dragSamples.pop_front();
    if (m_dragSamples.size() < 2)
        return;
    double dx = 0, dy = 0;
    for (const DragSample& s : m_dragSamples) {
        dx += s.dx;
        dy += s.dy;
    }
    // The floor of 16 ms avoids a division by zero and inflated speeds. 30 pixels over 60 ms give
    // 500 pixels per second, which flings; 5 pixels over 50 ms give 100, which does not.
    const double spanMs = std::max<qint64>(16, now - m_dragSamples.front().atMs);
    QPointF velocity(dx * 1000.0 / spanMs, dy * 1000.0 / spanMs);
    const double speed = std::hypot(velocity.x(), velocity.y());
    if (speed < kFlingMinVelocity)
        return;
    if (speed > kFlingMaxVelocity)
        velocity *= kFlingMaxVelocity / speed;
    m_flingVelocity = velocity;
    m_flingClock.start();
    m_flingLastMs = 0;
    // isFlinging reads the timer, so the timer starts before the signal.
    m_fling.start();
    emit flingingChanged();
}

void TiledMapView::stopFling() {
    if (!m_fling.isActive())
        return;
    m_fling.stop();
    emit flingingChanged();
}

void TiledMapView::flingStep() {
    const qint64 now = m_flingClock.elapsed();
    const double dt = double(now - m_flingLastMs);
    m_flingLastMs = now;
    // Decay follows the measured time, so late timer ticks do not change the path: a fling at 1000
    // pixels per second covers about 1000 × 0.325 = 325 pixels, slightly less for the cut-off
    // below.
    const double decay = std::exp(-dt / kFlingTimeConstantMs);
    // The distance covered over dt while the speed decays from v to v × decay.
    const double factor = kFlingTimeConstantMs / 1000.0 * (1.0 - decay);
    panBy(m_flingVelocity.x() * factor, m_flingVelocity.y() * factor);
    m_flingVelocity *= decay;
    if (std::hypot(m_flingVelocity.x(), m_flingVelocity.y()) < 20.0)
        stopFling();
}

QPointF TiledMapView::unitOf(double latitude, double longitude) const {
    return WebMercator::toUnit(latitude, longitude);
}

QPointF TiledMapView::pointOf(double latitude, double longitude) const {
    const QPointF unit = WebMercator::toUnit(latitude, longitude);
    const double size = worldSize();
    return {originX() + unit.x() * size, originY() + unit.y() * size};
}

QVariantMap TiledMapView::coordinateAt(double x, double y) const {
    const double size = worldSize();
    const WebMercator::LatLon at = WebMercator::fromUnit(QPointF((x - originX()) / size, (y - originY()) / size));
    return {{QStringLiteral("latitude"), at.latitude}, {QStringLiteral("longitude"), at.longitude}};
}

void TiledMapView::componentComplete() {
    QQuickItem::componentComplete();
    checkReady();
}

void TiledMapView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        emit originChanged();
        if (m_ready)
            emit cameraChanged(); // the visible bounds changed
    }
    checkReady();
}

void TiledMapView::checkReady() {
    // Completion and a positive size may come in either order; whichever is last makes the view
    // ready, and later calls return here.
    if (m_ready || !isComponentComplete() || width() <= 0 || height() <= 0)
        return;
    m_ready = true;
    emit mapReady();
}
