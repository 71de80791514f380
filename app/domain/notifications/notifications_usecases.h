/*
 * Wraps the push settings repository in small callable objects, one per operation, that share
 * ownership of it. The call operators are ordinary functions rather than coroutines: they hand
 * back the repository's own task, so awaiting, errors and results pass through untouched. None of
 * them checks the pointer, so the repository given at construction must not be null.
 */
#pragma once

#include "domain/notifications/notifications_repository.h"

#include <memory>

// The push settings use cases; each forwards to the repository. Virtual so tests can stand in.
class GetPushSettingsUsecase {
public:
    explicit GetPushSettingsUsecase(std::shared_ptr<INotificationsRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~GetPushSettingsUsecase() = default;
    virtual QCoro::Task<Result<PushSettingsEntity>> operator()() { return m_repository->getPushSettings(); }

private:
    std::shared_ptr<INotificationsRepository> m_repository;
};

class UpdatePushSettingsUsecase {
public:
    explicit UpdatePushSettingsUsecase(std::shared_ptr<INotificationsRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~UpdatePushSettingsUsecase() = default;
    virtual QCoro::Task<Result<PushSettingsEntity>> operator()(QMap<QString, bool> settings) {
        // The map was taken by value, so moving it on spares a second copy and leaves nothing here
        // to use afterwards.
        return m_repository->updatePushSettings(std::move(settings));
    }

private:
    std::shared_ptr<INotificationsRepository> m_repository;
};

class SetNotificationsMuteUsecase {
public:
    explicit SetNotificationsMuteUsecase(std::shared_ptr<INotificationsRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~SetNotificationsMuteUsecase() = default;
    virtual QCoro::Task<Result<PushSettingsEntity>> operator()(bool muted) { return m_repository->setMuted(muted); }

private:
    std::shared_ptr<INotificationsRepository> m_repository;
};
