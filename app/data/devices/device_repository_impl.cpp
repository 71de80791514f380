/*
 * Wraps registering and unregistering a device token in makeRequest, so callers get a Result
 * without a value. The lambdas capture the client and their data by copy and do not touch the
 * repository.
 */
#include "data/devices/device_repository_impl.h"

#include "core/error/make_request.h"

#include <functional>

QCoro::Task<Result<void>> DeviceRepositoryImpl::registerDevice(DevicePlatform platform, QString token) {
    auto api = m_api;
    // Filled by position: the token first, then the platform as its wire name.
    const RegisterDeviceRequest request{token, devicePlatformName(platform)};
    std::function<QCoro::Task<void>()> call = [api, request]() -> QCoro::Task<void> {
        co_await api->registerDevice(request);
    };
    co_return co_await makeRequest<void>(std::move(call));
}

QCoro::Task<Result<void>> DeviceRepositoryImpl::unregisterDevice(QString token) {
    auto api = m_api;
    std::function<QCoro::Task<void>()> call = [api, token]() -> QCoro::Task<void> {
        co_await api->unregisterDevice(token);
    };
    co_return co_await makeRequest<void>(std::move(call));
}
