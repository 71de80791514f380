#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <deque>

// The release velocity of a drag, from its positions of the last 100 ms (logical px/s).
class PointerVelocityTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr double kWindowMs = 100;
    using QObject::QObject;

    Q_INVOKABLE void reset() { m_samples.clear(); }
    Q_INVOKABLE void add(double x, double y, double timeMs);
    Q_INVOKABLE QPointF velocity() const;

private:
    struct Sample {
        double x, y, t;
    };
    std::deque<Sample> m_samples;
};
