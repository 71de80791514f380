#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The diagonal band that sweeps over a placeholder tile. In coordinates where -1 and 1 are the
// item's edges, the band is a linear gradient from (x - 0.7, top) to (x + 0.7, bottom) through white
// at 0, `peak` and 0 opacity (stops 0, 0.5, 1), with x = phase * 3.2 - 1.6 and
// phase = (shimmer + (index mod 8) / 16) mod 1.
//
// Every band of a window draws the same small texture of the whole sweep, each through its own
// window onto it, inside the item's rounded rectangle: bands need no clip, and a screen of them is
// drawn in one batch.
class ShimmerBand : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
    Q_PROPERTY(double shimmer READ shimmer WRITE setShimmer NOTIFY changed)
    Q_PROPERTY(double peak READ peak WRITE setPeak NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
public:
    explicit ShimmerBand(QQuickItem* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);
    double shimmer() const { return m_shimmer; }
    void setShimmer(double shimmer);
    double peak() const { return m_peak; }
    void setPeak(double peak);
    double radius() const { return m_radius; }
    void setRadius(double radius);

    // Where the band's centre stands for this index and shimmer value (-1.6 to 1.6).
    static double bandCentre(int index, double shimmer);
    // The band's opacity at (u, v), both from -1 to 1, with its centre at x.
    static double alphaAt(double u, double v, double x, double peak);

signals:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& next, const QRectF& previous) override;

private:
    void touch();

    int m_index = 0;
    double m_shimmer = 0;
    double m_peak = 0.1;
    double m_radius = 0;
};
