/*
 * Declares the asynchronous contract for push settings: a read and either kind of change yield the
 * whole settings entity or a failure.
 */
#pragma once

#include "core/error/result.h"
#include "domain/notifications/push_settings_entities.h"

#include <QCoroTask>
#include <QMap>

class INotificationsRepository {
public:
    virtual ~INotificationsRepository() = default;
    // Takes no arguments, so the implementation decides whose settings are read.
    virtual QCoro::Task<Result<PushSettingsEntity>> getPushSettings() = 0;
    // Category key -> whether it is sent.
    virtual QCoro::Task<Result<PushSettingsEntity>> updatePushSettings(QMap<QString, bool> settings) = 0;
    virtual QCoro::Task<Result<PushSettingsEntity>> setMuted(bool muted) = 0;
};
