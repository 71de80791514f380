/*
 * Posts a device's token to the server, with the platform when registering and alone when
 * unregistering. Completing without an exception is the only sign of success.
 */
#include "data/devices/devices_api.h"

QCoro::Task<void> DevicesApi::registerDevice(RegisterDeviceRequest request) {
    HttpRequest r = HttpRequest::to("POST", QStringLiteral("/devices/register"));
    r.json = request.toJson();
    co_await send(std::move(r));
}

QCoro::Task<void> DevicesApi::unregisterDevice(QString token) {
    HttpRequest r = HttpRequest::to("POST", QStringLiteral("/devices/unregister"));
    r.json = QJsonObject{{QStringLiteral("token"), token}};
    co_await send(std::move(r));
}
