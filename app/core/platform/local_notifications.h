#pragma once

#include <QString>

// Notifications shown by the desktop outside the window. Showing one never fails the caller: a
// desktop without a notification service is reported once and the notice is dropped.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void show(const QString& title, const QString& body) = 0;
    // Shown under the caller's identifier: a second notice with the same identifier replaces the
    // first. The payload is kept with the identifier for whoever reads it back.
    virtual void show(int id, const QString& title, const QString& body, const QString& payload) = 0;
};
