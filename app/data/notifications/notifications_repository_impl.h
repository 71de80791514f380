/*
 * Declares the repository that answers the domain's push settings interface through
 * NotificationsApi.
 */
#pragma once

#include "data/notifications/notifications_api.h"
#include "domain/notifications/notifications_repository.h"

#include <memory>

class NotificationsRepositoryImpl : public INotificationsRepository {
public:
    explicit NotificationsRepositoryImpl(std::shared_ptr<NotificationsApi> api)
        : m_api(std::move(api)) {}
    QCoro::Task<Result<PushSettingsEntity>> getPushSettings() override;
    QCoro::Task<Result<PushSettingsEntity>> updatePushSettings(QMap<QString, bool> settings) override;
    QCoro::Task<Result<PushSettingsEntity>> setMuted(bool muted) override;

private:
    /* Passed by value into each call, so a call under way keeps its own hold on the api. */
    std::shared_ptr<NotificationsApi> m_api;
};
