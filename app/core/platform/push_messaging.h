#pragma once

#include <QCoroTask>
#include <QString>

// The push-messaging service. Desktops here have none; the facade says so when initialised.
class IPushMessaging {
public:
    virtual ~IPushMessaging() = default;
    // Throws std::exception when the service cannot be initialised.
    virtual QCoro::Task<void> initialize() = 0;
    virtual bool isAvailable() const = 0;
};
