#pragma once

#include <QObject>
#include <optional>
#include <utility>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The fourteen ways a slideshow item enters (the leaving item runs its own backwards), in the order
// the items cycle through them.
enum class MemoriesPlayerEffect {
    fade, zoomIn, zoomInStrong, spinCw, spinCcw, slideUp, slideDown, slideLeft, slideRight, zoomSlideUp,
    mosaicDiagonal, mosaicColumns, mosaicRows, mosaicCenter,
};
enum class MosaicSweep { diagonal, columns, rows, center };

namespace MemoriesTransition {
inline constexpr int kEffectCount = 14;
inline constexpr int kMosaicColumns = 5;
inline constexpr int kMosaicRows = 8;

// Negative indexes count as item 0.
MemoriesPlayerEffect effectFor(int index);
std::optional<MosaicSweep> sweepOf(MemoriesPlayerEffect effect);
// Ease-out while the item enters, ease-in while it leaves.
double curved(double t, bool forward);

// Where the transformed effects stand at a curved value: opacity, scale, rotation in turns
// (positive clockwise) and offset as fractions of the item's size.
struct Pose {
    double opacity = 1;
    double scale = 1;
    double turns = 0;
    double dx = 0;
    double dy = 0;
};
Pose poseAt(MemoriesPlayerEffect effect, double curvedValue);

// The tile at column c and row r clears over [start, end] of the uncurved animation.
double tileOrder(MosaicSweep sweep, int column, int row);
std::pair<double, double> tileSlice(MosaicSweep sweep, int column, int row);
double tileOpacity(MosaicSweep sweep, int column, int row, double t);
} // namespace MemoriesTransition

// The same for the stage's wrapper.
class MemoriesTransitions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The effect's position in the cycle for an item.
    Q_INVOKABLE int effectFor(int index) const;
    // 0 … 3 for the mosaics' sweeps, -1 for the transformed effects.
    Q_INVOKABLE int sweepOf(int effect) const;
    // {opacity, scale, rotation (degrees), dx, dy} at the raw animation value t, entering or leaving.
    Q_INVOKABLE QVariantMap pose(int effect, double t, bool forward) const;
    Q_INVOKABLE double tileOpacity(int sweep, int column, int row, double t) const;
};
