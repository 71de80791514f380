/*
 * Works out how a slideshow item looks at a given moment of its entry or exit, as pure functions
 * of an effect and a progress value. The item's index picks the effect, which either has a pose
 * (opacity, scale, turn, offset) or belongs to a mosaic whose tiles clear in a set order. Poses
 * are read at an eased progress, tile opacities at the raw one. The QObject methods at the end
 * offer the same functions to QML as plain numbers and maps.
 */
#include "presentation/memories_player/memories_transitions.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>

namespace MemoriesTransition {

MemoriesPlayerEffect effectFor(int index) {
    // Item 15 gets 15 % 14 = 1, zoomIn, so the cycle starts again after the last mosaic.
    return MemoriesPlayerEffect(std::max(0, index) % kEffectCount);
}

std::optional<MosaicSweep> sweepOf(MemoriesPlayerEffect effect) {
    switch (effect) {
    case MemoriesPlayerEffect::mosaicDiagonal: return MosaicSweep::diagonal;
    case MemoriesPlayerEffect::mosaicColumns: return MosaicSweep::columns;
    case MemoriesPlayerEffect::mosaicRows: return MosaicSweep::rows;
    case MemoriesPlayerEffect::mosaicCenter: return MosaicSweep::center;
    default: return std::nullopt;
    }
}

double curved(double t, bool forward) {
    static const QEasingCurve out(QEasingCurve::OutCubic);
    static const QEasingCurve in(QEasingCurve::InCubic);
    // At t = 0.5 entering gives 1 - 0.5³ = 0.875 and leaving gives 0.5³ = 0.125.
    const double clamped = std::clamp(t, 0.0, 1.0);
    return forward ? out.valueForProgress(clamped) : in.valueForProgress(clamped);
}

Pose poseAt(MemoriesPlayerEffect effect, double v) {
    // Blends linearly from start at v = 0 to rest at v = 1: zoomIn at v = 0.5 has scale 1.25 -
    // 0.25 * 0.5 = 1.125.
    const auto from = [v](double start, double rest) { return start + (rest - start) * v; };
    Pose pose;
    pose.opacity = v;
    switch (effect) {
    case MemoriesPlayerEffect::fade: break;
    case MemoriesPlayerEffect::zoomIn: pose.scale = from(1.25, 1); break;
    case MemoriesPlayerEffect::zoomInStrong: pose.scale = from(1.6, 1); break;
    case MemoriesPlayerEffect::spinCw:
        pose.turns = from(-0.05, 0);
        pose.scale = from(1.4, 1);
        break;
    case MemoriesPlayerEffect::spinCcw:
        pose.turns = from(0.05, 0);
        pose.scale = from(1.4, 1);
        break;
    case MemoriesPlayerEffect::slideUp: pose.dy = from(0.12, 0); break;
    case MemoriesPlayerEffect::slideDown: pose.dy = from(-0.12, 0); break;
    case MemoriesPlayerEffect::slideLeft: pose.dx = from(0.12, 0); break;
    case MemoriesPlayerEffect::slideRight: pose.dx = from(-0.12, 0); break;
    case MemoriesPlayerEffect::zoomSlideUp:
        pose.dy = from(0.1, 0);
        pose.scale = from(1.3, 1);
        break;
    default: pose.opacity = 1; break; // the mosaics do not fade
    }
    return pose;
}

double tileOrder(MosaicSweep sweep, int c, int r) {
    switch (sweep) {
    case MosaicSweep::diagonal: return (c + r) / 13.0;
    case MosaicSweep::columns: return c / 5.0;
    case MosaicSweep::rows: return r / 8.0;
    // The middle goes first: tile (2, 3) gets (0 + 0.5 / 3.5) / 2, about 0.07, and a corner gets
    // 1.
    case MosaicSweep::center: return (std::abs(c - 2) / 2.0 + std::abs(r - 3.5) / 3.5) / 2.0;
    }
    return 0;
}

std::pair<double, double> tileSlice(MosaicSweep sweep, int c, int r) {
    // A tile takes 0.4 of the animation and its order shifts the start within the first 0.6, so
    // neighbours overlap. Order 0.5 gives the slice 0.3 to 0.7.
    const double start = std::clamp(tileOrder(sweep, c, r) * 0.6, 0.0, 0.6);
    return {start, std::clamp(start + 0.4, 0.0, 1.0)};
}

double tileOpacity(MosaicSweep sweep, int c, int r, double t) {
    const auto [start, end] = tileSlice(sweep, c, r);
    if (t <= start)
        return 1;
    if (t >= end)
        return 0;
    // In the slice 0.3 to 0.7, t = 0.4 gives 1 - 0.1 / 0.4 = 0.75.
    return 1 - (t - start) / (end - start);
}
} // namespace MemoriesTransition

int MemoriesTransitions::effectFor(int index) const {
    return int(MemoriesTransition::effectFor(index));
}

int MemoriesTransitions::sweepOf(int effect) const {
    const auto sweep = MemoriesTransition::sweepOf(MemoriesPlayerEffect(std::clamp(effect, 0, 13)));
    return sweep ? int(*sweep) : -1;
}

QVariantMap MemoriesTransitions::pose(int effect, double t, bool forward) const {
    // Eased here, so callers pass the raw t. Turns become degrees below: spinCw starts at -0.05 *
    // 360 = -18.
    const auto pose = MemoriesTransition::poseAt(MemoriesPlayerEffect(std::clamp(effect, 0, 13)),
                                                 MemoriesTransition::curved(t, forward));
    return {{QStringLiteral("opacity"), pose.opacity}, {QStringLiteral("scale"), pose.scale},
            {QStringLiteral("rotation"), pose.turns * 360.0}, {QStringLiteral("dx"), pose.dx},
            {QStringLiteral("dy"), pose.dy}};
}

double MemoriesTransitions::tileOpacity(int sweep, int column, int row, double t) const {
    return MemoriesTransition::tileOpacity(MosaicSweep(std::clamp(sweep, 0, 3)), column, row, t);
}
