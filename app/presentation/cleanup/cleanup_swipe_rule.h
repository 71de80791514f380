#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

enum class CleanupSwipeOutcome { trash, keep, springBack };

// Where a released card goes: to the trash when dragged at least 0.28 of the deck's width to the
// left or flicked left faster than 800 px/s; else kept by the same rule to the right (the trash test
// comes first); else back to rest.
CleanupSwipeOutcome cleanupSwipeOutcome(double offsetX, double velocityX, double deckWidth);

// The rule and the deck's constants for QML.
class CleanupSwipeRule : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double distanceFactor MEMBER kDistanceFactor CONSTANT)
    Q_PROPERTY(double speed MEMBER kSpeed CONSTANT)
public:
    static constexpr double kDistanceFactorValue = 0.28;
    static constexpr double kSpeedValue = 800;
    using QObject::QObject;
    // "trash", "keep" or "back".
    Q_INVOKABLE QString outcome(double offsetX, double velocityX, double deckWidth) const;

private:
    double kDistanceFactor = kDistanceFactorValue;
    double kSpeed = kSpeedValue;
};
