/*
 * Supplies the current time as milliseconds since the Unix epoch, behind an interface.
 */
#pragma once

#include <QDateTime>
#include <memory>

// Wall-clock time in milliseconds; tests inject their own.
class IClock {
public:
    virtual ~IClock() = default;
    virtual qint64 nowMs() const = 0;
};

class SystemClock : public IClock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    static std::shared_ptr<IClock> shared() {
        // Built on the first call, which C++ makes thread-safe; later calls share the one
        // instance.
        static auto clock = std::make_shared<SystemClock>();
        return clock;
    }
};
