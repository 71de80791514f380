#pragma once

#include "core/map/web_mercator.h"

#include <QElapsedTimer>
#include <QPointF>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <deque>

// The camera of a tiled map in web Mercator: a centre and a fractional zoom, no rotation, not held to
// the world (outside it the background shows). Its layers are its children: a tile layer, overlays,
// and items placed on the map. Those go into a layer item at (layerX, layerY), each at
// (its unit position − layerUnit) × worldSize: a pan changes only the layer's position, while
// worldSize and layerUnit (a point near the camera, so that offsets stay small enough for the scene
// graph's single precision at every zoom) change only on a zoom change or a long jump, which places
// the items again (placementChanged). Every change of the camera, each step of a drag, fling or zoom
// included, is reported by cameraChanged; mapReady once the view has a size.
class TiledMapView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double latitude READ latitude NOTIFY cameraChanged)
    Q_PROPERTY(double longitude READ longitude NOTIFY cameraChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY cameraChanged)
    Q_PROPERTY(int roundedZoom READ roundedZoom NOTIFY cameraChanged)
    Q_PROPERTY(double minZoom READ minZoom WRITE setMinZoom NOTIFY zoomLimitsChanged)
    Q_PROPERTY(double maxZoom READ maxZoom WRITE setMaxZoom NOTIFY zoomLimitsChanged)
    Q_PROPERTY(double west READ west NOTIFY cameraChanged)
    Q_PROPERTY(double south READ south NOTIFY cameraChanged)
    Q_PROPERTY(double east READ east NOTIFY cameraChanged)
    Q_PROPERTY(double north READ north NOTIFY cameraChanged)
    Q_PROPERTY(double worldSize READ worldSize NOTIFY placementChanged)
    Q_PROPERTY(double originX READ originX NOTIFY originChanged)
    Q_PROPERTY(double originY READ originY NOTIFY originChanged)
    Q_PROPERTY(double layerUnitX READ layerUnitX NOTIFY placementChanged)
    Q_PROPERTY(double layerUnitY READ layerUnitY NOTIFY placementChanged)
    Q_PROPERTY(double layerX READ layerX NOTIFY originChanged)
    Q_PROPERTY(double layerY READ layerY NOTIFY originChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY mapReady)
    Q_PROPERTY(bool flinging READ isFlinging NOTIFY flingingChanged)
    // The same, under the name lists and grids use for "still in motion".
    Q_PROPERTY(bool moving READ isFlinging NOTIFY flingingChanged)
public:
    // Above this a released drag flings on (pixels per second), slowing with this time constant.
    static constexpr double kFlingMinVelocity = 120.0;
    static constexpr double kFlingMaxVelocity = 5000.0;
    static constexpr double kFlingTimeConstantMs = 325.0;

    explicit TiledMapView(QQuickItem* parent = nullptr);

    double latitude() const { return centre().latitude; }
    double longitude() const { return centre().longitude; }
    WebMercator::LatLon centre() const { return WebMercator::fromUnit(m_centre); }
    QPointF centreUnit() const { return m_centre; }
    double zoom() const { return m_zoom; }
    int roundedZoom() const { return WebMercator::roundZoom(m_zoom); }
    double minZoom() const { return m_minZoom; }
    void setMinZoom(double zoom);
    double maxZoom() const { return m_maxZoom; }
    void setMaxZoom(double zoom);
    WebMercator::Bounds bounds() const;
    double west() const { return bounds().west; }
    double south() const { return bounds().south; }
    double east() const { return bounds().east; }
    double north() const { return bounds().north; }
    double worldSize() const { return WebMercator::worldSize(m_zoom); }
    double originX() const { return width() / 2.0 - m_centre.x() * worldSize(); }
    double originY() const { return height() / 2.0 - m_centre.y() * worldSize(); }
    double layerUnitX() const { return m_layerUnit.x(); }
    double layerUnitY() const { return m_layerUnit.y(); }
    double layerX() const { return originX() + m_layerUnit.x() * worldSize(); }
    double layerY() const { return originY() + m_layerUnit.y() * worldSize(); }
    bool isReady() const { return m_ready; }
    bool isFlinging() const { return m_fling.isActive(); }

    // Moves the camera at once (no animation); the zoom is held within the limits.
    Q_INVOKABLE void moveTo(double latitude, double longitude, double zoom);
    // Moves the content by (dx, dy) view pixels.
    Q_INVOKABLE void panBy(double dx, double dy);
    // Zooms to `zoom` keeping the place under the view point (x, y) where it is.
    Q_INVOKABLE void zoomAround(double x, double y, double zoom);
    // A drag: its steps move the content, its end flings on with the speed of its last moments.
    Q_INVOKABLE void beginDrag();
    Q_INVOKABLE void dragBy(double dx, double dy);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void stopFling();
    // The view point of a position, and the unit coordinates of one (for items placed on the map).
    Q_INVOKABLE QPointF pointOf(double latitude, double longitude) const;
    Q_INVOKABLE QPointF unitOf(double latitude, double longitude) const;
    // The position at a view point, as {latitude, longitude}.
    Q_INVOKABLE QVariantMap coordinateAt(double x, double y) const;

signals:
    void cameraChanged();
    void placementChanged();
    void originChanged();
    void zoomLimitsChanged();
    void mapReady();
    void flingingChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void setCamera(QPointF centre, double zoom);
    void checkReady();
    void flingStep();

    QPointF m_centre{0.5, 0.5};
    QPointF m_layerUnit{0.5, 0.5};
    double m_zoom = 2.0;
    double m_minZoom = 0.0;
    double m_maxZoom = 22.0;
    bool m_ready = false;

    struct DragSample {
        qint64 atMs;
        double dx;
        double dy;
    };
    std::deque<DragSample> m_dragSamples;
    QElapsedTimer m_dragClock;
    QTimer m_fling;
    QElapsedTimer m_flingClock;
    qint64 m_flingLastMs = 0;
    QPointF m_flingVelocity;
};
