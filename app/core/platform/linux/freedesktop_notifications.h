#pragma once

#include "core/platform/local_notifications.h"

#include <QDBusConnection>
#include <QObject>

// Notifications through the freedesktop Notifications service on the session bus.
class FreedesktopNotifications : public QObject, public ILocalNotifications {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus());
    void show(const QString& title, const QString& body) override;

    // Whether the missing service has been reported (once per process).
    bool reportedMissing() const { return m_reportedMissing; }

private:
    void reportMissing(const QString& why);

    QDBusConnection m_bus;
    bool m_reportedMissing = false;
};
