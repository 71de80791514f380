/*
 * Declares the push settings client, which takes its constructors and its sending from ApiBase.
 */
#pragma once

#include "core/network/api_base.h"
#include "data/notifications/notifications_models.h"

#include <QCoroTask>
#include <QMap>

// The typed client of "/notifications/push-settings" and "/notifications/mute".
class NotificationsApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~NotificationsApi() = default;

    QCoro::Task<PushSettingsResponse> getPushSettings();
    // Sends just the keys in the map; a category left out is not mentioned.
    QCoro::Task<PushSettingsResponse> updatePushSettings(QMap<QString, bool> settings);
    QCoro::Task<PushSettingsResponse> setMuted(bool muted);
};
