#pragma once

#include <QString>

// Notifications shown by the desktop outside the window. Showing one never fails the caller: a
// desktop without a notification service is reported once and the notice is dropped.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void show(const QString& title, const QString& body) = 0;
};
