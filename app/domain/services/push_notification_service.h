#pragma once

#include <QCoroTask>

// Push messages for this device: the start, and the device's registration with the server. No
// operation fails its caller; every error is logged.
class IPushNotificationService {
public:
    virtual ~IPushNotificationService() = default;
    // Only the first call in a process has an effect.
    virtual QCoro::Task<void> initialize() = 0;
    // Registers the current push token with the server while a session exists.
    virtual QCoro::Task<void> registerCurrentDevice() = 0;
    // Withdraws the current push token; called while the session token is still stored.
    virtual QCoro::Task<void> unregisterCurrentDevice() = 0;
};

// The screens a tapped push message opens; the presentation layer provides them.
class IPushScreens {
public:
    virtual ~IPushScreens() = default;
    // Opens the archive export screen on top; does nothing before a navigator exists.
    virtual QCoro::Task<void> openArchiveExport() = 0;
    // Whether a navigator is up: notices of a tapped message need its window.
    virtual bool hasNavigator() const = 0;
};
