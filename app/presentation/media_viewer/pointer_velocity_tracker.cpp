/*
 * Averages a drag's velocity between the oldest and newest kept sample: 30 px in 60 ms gives 500
 * px/s.
 */
#include "presentation/media_viewer/pointer_velocity_tracker.h"

void PointerVelocityTracker::add(double x, double y, double timeMs) {
    m_samples.push_back({x, y, timeMs});
    // Two samples stay however far apart, so velocity keeps a pair.
    while (m_samples.size() > 2 && m_samples.back().t - m_samples.front().t > kWindowMs)
        m_samples.pop_front();
}

QPointF PointerVelocityTracker::velocity() const {
    if (m_samples.size() < 2)
        return {};
    const Sample& a = m_samples.front();
    const Sample& b = m_samples.back();
    const double dt = b.t - a.t;
    if (dt <= 0)
        return {};
    return {(b.x - a.x) * 1000.0 / dt, (b.y - a.y) * 1000.0 / dt};
}
