#pragma once

#include "core/platform/local_notifications.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

// Notifications through the freedesktop Notifications service on the session bus.
class FreedesktopNotifications : public QObject, public ILocalNotifications {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus());
    void show(const QString& title, const QString& body) override;
    void show(int id, const QString& title, const QString& body, const QString& payload) override;

    // Whether the missing service has been reported (once per process).
    bool reportedMissing() const { return m_reportedMissing; }
    // The payload kept with an identifier; freedesktop notifications carry none themselves.
    QString payload(int id) const { return m_payloads.value(id); }

private:
    // Sends Notify replacing the daemon's notification replacesId (0: a new one); the daemon's
    // answer (its own id) is handed to onShown.
    void notify(quint32 replacesId, const QString& title, const QString& body,
                std::function<void(quint32)> onShown);
    void reportMissing(const QString& why);

    QDBusConnection m_bus;
    bool m_reportedMissing = false;
    QHash<int, quint32> m_daemonIds; // our identifier -> the daemon's id of the notice shown for it
    QHash<int, QString> m_payloads;
};
