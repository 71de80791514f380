#pragma once

#include <QString>

#include <memory>

// Keeps the screen from blanking (and the session from idling) while a long transfer runs. The
// lock is held as long as the answered hold lives, so every way out of the work releases it.
class IWakeLockHold {
public:
    virtual ~IWakeLockHold() = default;
};

class IWakeLock {
public:
    virtual ~IWakeLock() = default;
    // Never fails: without a screen-saver service the hold simply holds nothing.
    virtual std::unique_ptr<IWakeLockHold> acquire(const QString& reason) = 0;
};
