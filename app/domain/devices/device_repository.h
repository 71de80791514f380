#pragma once

#include "core/error/result.h"

#include <QCoroTask>
#include <QString>

// The push platform a device registers with, sent by its name. This client always sends "ios", on
// the desktop too: the server relies on it.
enum class DevicePlatform { ios };

inline QString devicePlatformName(DevicePlatform platform) {
    switch (platform) {
    case DevicePlatform::ios:
        return QStringLiteral("ios");
    }
    return QStringLiteral("ios");
}

// Registers this device's push token with the server, and withdraws it.
class IDeviceRepository {
public:
    virtual ~IDeviceRepository() = default;
    virtual QCoro::Task<Result<void>> registerDevice(DevicePlatform platform, QString token) = 0;
    virtual QCoro::Task<Result<void>> unregisterDevice(QString token) = 0;
};
