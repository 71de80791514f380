/*
 * Moves an update offer through its phases: an announcement makes it available, download() hands
 * it to the installer, and the result leads to idle or error. The installation runs in a free
 * coroutine that holds the cubit only weakly, so it can outlast it. State changes pass through
 * emitState(), which goes silent once the cubit is closed.
 */
#include "presentation/app_update/app_update_cubit.h"

#include "core/di/service_locator.h"
#include "domain/services/desktop_update_installer.h"
#include "domain/services/media_processing_service.h"

#include <QPointer>

namespace {
// Runs an installation for a holder that may be closed or gone when it ends.
QCoro::Task<void> runInstall(QPointer<AppUpdateCubit> holder, std::shared_ptr<IDesktopUpdateInstaller> installer,
                             AppUpdateEvent offer, std::function<void(double)> onProgress,
                             std::function<void(DesktopUpdateResult)> onResult) {
    // The offer is a by-value parameter, so it lives in the coroutine frame for the whole
    // installation, whatever becomes of the holder.
    QCoro::Task<std::optional<DesktopUpdateResult>> installing = installer->install(offer, std::move(onProgress));
    const std::optional<DesktopUpdateResult> result = co_await std::move(installing);
    if (!holder || holder->isClosed() || !result)
        co_return; // closed, or the application is quitting for the installer
    // onResult uses its guard unchecked; the test above makes that valid, as nothing suspends in
    // between.
    onResult(*result);
}
} // namespace

AppUpdateCubit::Dependencies AppUpdateCubit::Dependencies::fromLocator() {
    return {sl().get<IMediaProcessingService>(), sl().get<IDesktopUpdateInstaller>()};
}

AppUpdateCubit::AppUpdateCubit(QObject* parent)
    : AppUpdateCubit(Dependencies::fromLocator(), parent) {}

AppUpdateCubit::AppUpdateCubit(Dependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

AppUpdateCubit::~AppUpdateCubit() {
    close();
}

QString AppUpdateCubit::phaseName() const {
    switch (m_state.phase) {
    case AppUpdatePhase::idle:
        return QStringLiteral("idle");
    case AppUpdatePhase::available:
        return QStringLiteral("available");
    case AppUpdatePhase::downloading:
        return QStringLiteral("downloading");
    case AppUpdatePhase::error:
        return QStringLiteral("error");
    }
    return QStringLiteral("idle");
}

void AppUpdateCubit::start() {
    if (m_started || m_closed)
        return;
    m_started = true;
    m_deps.processing->startRealtime();
    m_listener = connect(m_deps.processing.get(), &IMediaProcessingService::appUpdateAnnounced, this,
                         [this](const AppUpdateEvent& offer) {
                             if (offer.matchesPlatform())
                                 onOffer(offer);
                         });
}

void AppUpdateCubit::onOffer(const AppUpdateEvent& offer) {
    // An offer that arrives during a download is dropped, not queued: taking it would hide the
    // progress and let a second download start.
    if (m_state.phase == AppUpdatePhase::downloading)
        return;
    m_offer = offer;
    emitState({AppUpdatePhase::available, offer.version, 0});
}

void AppUpdateCubit::download() {
    if (m_closed || !m_offer || m_state.phase == AppUpdatePhase::downloading)
        return;
    const AppUpdateEvent offer = *m_offer;
    // Progress -1 makes isIndeterminate() true until the first report replaces it.
    emitState({AppUpdatePhase::downloading, offer.version, -1});

    QPointer<AppUpdateCubit> guard(this);
    const auto onProgress = [guard](double p) {
        if (!guard || guard->m_closed || guard->m_state.phase != AppUpdatePhase::downloading)
            return;
        AppUpdateState next = guard->m_state;
        next.progress = p;
        guard->emitState(next);
    };
    const auto onResult = [guard, offer](DesktopUpdateResult result) {
        // A failure keeps m_offer so that retry() can return to it; other results clear it and go
        // back to the default idle state.
        if (result == DesktopUpdateResult::failed) {
            guard->emitState({AppUpdatePhase::error, offer.version, 0});
        } else {
            guard->m_offer.reset();
            guard->emitState({});
        }
    };
    // The installation goes on if this holder is closed or destroyed; runInstall then reports nothing.
    QCoro::connect(runInstall(guard, m_deps.installer, offer, onProgress, onResult), this, [] {});
}

void AppUpdateCubit::retry() {
    if (m_closed || m_state.phase != AppUpdatePhase::error || !m_offer)
        return;
    emitState({AppUpdatePhase::available, m_offer->version, 0});
}

void AppUpdateCubit::close() {
    if (m_closed)
        return;
    m_closed = true;
    // stopRealtime() answers the startRealtime() of start(), so a cubit that was never started
    // doesn't call it.
    if (m_started) {
        disconnect(m_listener);
        m_deps.processing->stopRealtime();
    }
}

void AppUpdateCubit::emitState(AppUpdateState next) {
    // Equal states are swallowed: the same version announced twice gives {available, version, 0}
    // again and notifies nobody.
    if (m_closed || next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}
