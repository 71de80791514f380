#pragma once

#include "core/platform/wake_lock.h"

#include <QDBusConnection>
#include <QObject>

// Inhibits the screen saver through the freedesktop ScreenSaver service on the session bus; the
// service also drops the inhibition when this process leaves the bus.
class FreedesktopWakeLock : public IWakeLock {
public:
    explicit FreedesktopWakeLock(QDBusConnection bus = QDBusConnection::sessionBus());
    std::unique_ptr<IWakeLockHold> acquire(const QString& reason) override;

private:
    QDBusConnection m_bus;
};
