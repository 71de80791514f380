/*
 * Holds a snapshot of playback state that can be copied, compared and read from QML. The times are
 * kept as chrono durations and handed to QML as plain millisecond counts, since QML has no chrono
 * type.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// One reading of a video player, as screens see it. Immutable.
class AppVideoValue {
    Q_GADGET
    QML_VALUE_TYPE(appVideoValue)
    Q_PROPERTY(bool isInitialized MEMBER isInitialized CONSTANT)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying CONSTANT)
    Q_PROPERTY(bool isCompleted MEMBER isCompleted CONSTANT)
    Q_PROPERTY(qint64 positionMs READ positionMs CONSTANT)
    Q_PROPERTY(qint64 durationMs READ durationMs CONSTANT)
    Q_PROPERTY(double aspectRatio MEMBER aspectRatio CONSTANT)
public:
    // Stands in until a real ratio is set, so a layout dividing by it never meets zero at the
    // start.
    static constexpr double kDefaultAspectRatio = 16.0 / 9.0;

    bool isInitialized = false;
    bool isPlaying = false;
    bool isCompleted = false;
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};
    double aspectRatio = kDefaultAspectRatio;

    qint64 positionMs() const { return position.count(); }
    qint64 durationMs() const { return duration.count(); }
    // Compares every field, so two readings that differ by one millisecond of position are
    // unequal.
    bool operator==(const AppVideoValue&) const = default;
};
Q_DECLARE_METATYPE(AppVideoValue)
