#pragma once

#include "core/network/api_base.h"

#include <QCoroTask>
#include <QJsonObject>

// {"token", "platform"}, both always sent.
struct RegisterDeviceRequest {
    QString token;
    QString platform;
    QJsonObject toJson() const {
        return {{QStringLiteral("token"), token}, {QStringLiteral("platform"), platform}};
    }
};

// The typed client of "/devices/register" and "/devices/unregister"; the answers are read and ignored.
class DevicesApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~DevicesApi() = default;

    QCoro::Task<void> registerDevice(RegisterDeviceRequest request);
    QCoro::Task<void> unregisterDevice(QString token);
};
