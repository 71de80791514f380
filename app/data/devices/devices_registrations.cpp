/*
 * Registers the devices client and the repository built on it. The order of the two calls does not
 * show in the lambdas, which look up their collaborators only when run.
 */
#include "data/devices/devices_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/devices/device_repository_impl.h"

using L = ServiceLocator;

void registerDevicesApis(ServiceLocator& locator) {
    locator.registerLazySingleton<DevicesApi>(
        [](L& s) { return std::make_shared<DevicesApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerDevicesRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<IDeviceRepository>(
        [](L& s) { return std::make_shared<DeviceRepositoryImpl>(s.get<DevicesApi>()); });
}
