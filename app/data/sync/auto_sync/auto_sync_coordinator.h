#pragma once

#include "core/error/result.h"
#include "domain/sync/sync_entities.h"

#include <QCoroTask>

#include <functional>
#include <memory>

class IAppLogger;
class IConnectivityService;
class IDeviceGalleryService;
class ISyncConfigService;
class ISyncEngine;
class ServiceLocator;

enum class AppLifecycleState { resumed, inactive, paused, hidden, detached };

// One automatic backup pass: when auto-sync is on, uploads are allowed on this network and the user is
// signed in, it queues the device's files created since the last pass and starts the engine.
// On this desktop nothing registers it for lifecycle changes and nothing schedules the background
// entry, and the desktop media source offers no new files: passes only start the engine.
class IAutoSyncCoordinator {
public:
    virtual ~IAutoSyncCoordinator() = default;
    // Resumed starts one pass without waiting; every other state is ignored.
    virtual void didChangeAppLifecycleState(AppLifecycleState state) = 0;
    // One pass that also waits for the engine; false only when the pass failed with an exception.
    virtual QCoro::Task<bool> runOnce() = 0;
};

// The background scheduler: no operations.
class IBackgroundSyncScheduler {
public:
    virtual ~IBackgroundSyncScheduler() = default;
};

class BackgroundSyncSchedulerImpl : public IBackgroundSyncScheduler {};

struct AutoSyncCoordinatorDeps {
    std::shared_ptr<ISyncConfigService> settings;
    std::shared_ptr<IConnectivityService> connectivity;
    std::shared_ptr<IDeviceGalleryService> gallery;
    std::function<QCoro::Task<Result<qint64>>(QList<EnqueueRequestEntity>)> enqueue;
    std::shared_ptr<ISyncEngine> engine;
    std::function<QCoro::Task<Result<void>>()> isLoggedIn;
    std::shared_ptr<IBackgroundSyncScheduler> scheduler; // kept, never used
    std::shared_ptr<IAppLogger> logger;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

class AutoSyncCoordinatorImpl : public IAutoSyncCoordinator {
public:
    explicit AutoSyncCoordinatorImpl(AutoSyncCoordinatorDeps deps)
        : m_deps(std::move(deps)) {}

    void didChangeAppLifecycleState(AppLifecycleState state) override;
    QCoro::Task<bool> runOnce() override { return runPass(true); }
    bool busy() const { return m_busy; }

private:
    QCoro::Task<bool> runPass(bool awaitEngine);
    QCoro::Task<bool> allowedNow();
    QCoro::Task<void> enqueueNewSince(QDateTime since);

    AutoSyncCoordinatorDeps m_deps;
    bool m_busy = false;
};

// The entry a background-task scheduler would call in a fresh process: fills the locator unless the
// coordinator is registered, then runs one pass; false when anything throws.
QCoro::Task<bool> autoSyncBackgroundTask(ServiceLocator& locator);

void registerAutoSync(ServiceLocator& locator);
