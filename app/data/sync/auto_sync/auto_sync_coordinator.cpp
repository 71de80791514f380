/*
 * Carries out automatic backup passes as coroutines and wires the coordinator into the service
 * locator. runPass claims the busy flag, asks network and login in turn, then lets enqueueNewSince
 * queue files and starts the engine. The stored time of the last sync links the passes: the first
 * one sets it, later ones query from it and move it on after a successful enqueue.
 */
#include "data/sync/auto_sync/auto_sync_coordinator.h"

#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "core/services/connectivity_service.h"
#include "core/services/local_storage_service.h"
#include "data/sync/services/sync_config_service.h"
#include "domain/auth/is_logged_in_usecase.h"
#include "domain/local_gallery/device_gallery_service.h"
#include "domain/sync/sync_engine.h"
#include "domain/sync/sync_usecases.h"

#include <exception>

void AutoSyncCoordinatorImpl::didChangeAppLifecycleState(AppLifecycleState state) {
    // A QCoro task starts running at once and goes on after its handle is dropped. It uses this
    // object's members, so the coordinator has to outlive the pass.
    if (state == AppLifecycleState::resumed)
        runPass(false); // not awaited
}

QCoro::Task<bool> AutoSyncCoordinatorImpl::allowedNow() {
    // The task is named before it is awaited, as throughout this file: GCC 12 destroys temporaries
    // of a co_await expression twice.
    auto statusTask = m_deps.connectivity->current();
    const NetworkStatus status = co_await std::move(statusTask);
    if (!status.isOnline)
        co_return false;
    // The setting lifts the network restriction: online over mobile data gives false with it off
    // and true with it on, while Wi-Fi or Ethernet passes either way.
    co_return m_deps.settings->backgroundUploadOn() || status.isWifiOrEthernet;
}

QCoro::Task<void> AutoSyncCoordinatorImpl::enqueueNewSince(QDateTime since) {
    auto fetch = m_deps.gallery->fetchMediaCreatedAfter(since, 500);
    const QList<LocalMediaFileEntity> files = co_await std::move(fetch);
    if (files.isEmpty())
        co_return;
    QList<EnqueueRequestEntity> requests;
    // Read once, so all files of this batch without a capture time get the same creation time.
    const QDateTime now = m_deps.now();
    for (const auto& file : files) {
        EnqueueRequestEntity r;
        r.assetId = file.path;
        r.fileName = file.name + QLatin1Char('.') + file.extension.toLower();
        r.sizeBytes = file.size;
        r.createdAt = file.captureTime.value_or(now);
        requests << r;
    }
    auto enqueueTask = m_deps.enqueue(requests);
    const auto enqueued = co_await std::move(enqueueTask);
    // Returning here leaves the stored time alone, so the next pass asks for the same files again.
    // The caller is not told and still starts the engine.
    if (!enqueued.ok()) {
        m_deps.logger->error(QStringLiteral("auto-sync enqueue failed"), enqueued.failure().message);
        co_return;
    }
    (void)m_deps.settings->setLastAutoSyncAt(files.last().captureTime.value_or(m_deps.now()));
}

QCoro::Task<bool> AutoSyncCoordinatorImpl::runPass(bool awaitEngine) {
    if (m_busy)
        co_return true;
    if (!m_deps.settings->autoSyncOn())
        co_return true;
    // No co_await lies between the check above and this line, so two calls on one thread cannot
    // both get past it. Every exit from here on must clear the flag, or all later passes would
    // return at that check.
    m_busy = true;
    try {
        auto allowedTask = allowedNow();
        const bool allowed = co_await std::move(allowedTask);
        if (!allowed) {
            m_busy = false;
            co_return true;
        }
        // Stays false when no login callback was supplied, which ends the pass just like a
        // signed-out user.
        bool signedIn = false;
        if (m_deps.isLoggedIn) {
            auto loggedTask = m_deps.isLoggedIn();
            const auto logged = co_await std::move(loggedTask);
            signedIn = logged.ok();
        }
        if (!signedIn) {
            m_busy = false;
            co_return true;
        }
        const auto last = m_deps.settings->lastAutoSyncAt();
        if (!last) {
            // The first pass only marks the moment: files that existed before are not taken.
            (void)m_deps.settings->setLastAutoSyncAt(m_deps.now());
        } else {
            auto enqueueTask = enqueueNewSince(*last);
            co_await std::move(enqueueTask);
        }
        // Reached even if no new file was found or the enqueue failed.
        auto startTask = m_deps.engine->startAuto();
        // When awaited, the busy flag is held until the engine is done. Otherwise it clears right
        // away, while the engine may still be working, and a later failure of that task does not
        // reach the handlers below.
        if (awaitEngine)
            co_await std::move(startTask);
        m_busy = false;
        co_return true;
    } catch (const std::exception& error) {
        // Only exceptions arrive here. A failed enqueue result was already logged by
        // enqueueNewSince, and that pass still reports true.
        m_deps.logger->error(QStringLiteral("auto-sync pass failed"), QString::fromUtf8(error.what()));
        m_busy = false;
        co_return false;
    } catch (...) {
        m_busy = false;
        throw;
    }
}

QCoro::Task<bool> autoSyncBackgroundTask(ServiceLocator& locator) {
    try {
        if (!locator.isRegistered<IAutoSyncCoordinator>()) {
            // The background process has no window and no platform services of its own here.
            co_return false;
        }
        auto coordinator = locator.get<IAutoSyncCoordinator>();
        auto pass = coordinator->runOnce();
        // Awaited inside the try, so an exception from the pass also turns into false; returning
        // the task itself would let it escape.
        co_return co_await std::move(pass);
    } catch (...) {
        co_return false;
    }
}

void registerAutoSync(ServiceLocator& locator) {
    using L = ServiceLocator;
    locator.registerLazySingleton<IBackgroundSyncScheduler>([](L& s) {
        // Resolved like the settings and the logger are, but nothing is handed over.
        (void)s.get<ISyncConfigService>();
        (void)s.get<IAppLogger>();
        return std::make_shared<BackgroundSyncSchedulerImpl>();
    });
    // Nothing is resolved until the coordinator is first requested; that request then pulls in all
    // the services below. The clock is not set here and keeps its default, the current time.
    locator.registerLazySingleton<IAutoSyncCoordinator>([](L& s) {
        AutoSyncCoordinatorDeps deps;
        deps.settings = s.get<ISyncConfigService>();
        deps.connectivity = s.get<IConnectivityService>();
        deps.gallery = s.get<IDeviceGalleryService>();
        auto enqueue = s.get<EnqueueUploadsUsecase>();
        // The use case is captured by value, so the callback keeps its own handle to it after this
        // factory returns.
        deps.enqueue = [enqueue](QList<EnqueueRequestEntity> requests) {
            return enqueue->call(std::move(requests));
        };
        deps.engine = s.get<ISyncEngine>();
        auto loggedIn = s.get<IsLoggedInUsecase>();
        deps.isLoggedIn = [loggedIn]() { return (*loggedIn)(); };
        deps.scheduler = s.get<IBackgroundSyncScheduler>();
        deps.logger = s.get<IAppLogger>();
        return std::make_shared<AutoSyncCoordinatorImpl>(std::move(deps));
    });
}
