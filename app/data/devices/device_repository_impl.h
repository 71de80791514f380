/*
 * Offers the devices client through the domain's repository interface.
 */
#pragma once

#include "data/devices/devices_api.h"
#include "domain/devices/device_repository.h"

#include <memory>

/* Shares ownership of the client; calls copy the pointer, so they keep it alive for themselves. */
class DeviceRepositoryImpl : public IDeviceRepository {
public:
    explicit DeviceRepositoryImpl(std::shared_ptr<DevicesApi> api)
        : m_api(std::move(api)) {}
    QCoro::Task<Result<void>> registerDevice(DevicePlatform platform, QString token) override;
    QCoro::Task<Result<void>> unregisterDevice(QString token) override;

private:
    std::shared_ptr<DevicesApi> m_api;
};
