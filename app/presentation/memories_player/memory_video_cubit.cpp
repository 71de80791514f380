/*
 * Takes one memory's clip from the first status question through the render request and the
 * polling to the download, and publishes each step as a new state. Answers arrive in coroutines; a
 * downloadable one leads either to the ready state or straight to the download. A coroutine may
 * resume after the object was closed or destroyed, so a guard pointer and the closed flag are
 * checked before members are changed. The number of the polling run shows whether a late poll
 * answer still counts.
 */
#include "presentation/memories_player/memory_video_cubit.h"

#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "data/services/memory_video_downloader.h"
#include "domain/media_download/media_download_service.h"
#include "domain/timeline/memory_feed_refresh_bus.h"
#include "domain/timeline/timeline_usecases.h"

#include <QPointer>

namespace {
QString reasonName(MediaDownloadFailureReason reason) {
    switch (reason) {
    case MediaDownloadFailureReason::permissionDenied:
        return QStringLiteral("permissionDenied");
    case MediaDownloadFailureReason::unsupported:
        return QStringLiteral("unsupported");
    case MediaDownloadFailureReason::cancelled:
        return QStringLiteral("cancelled");
    case MediaDownloadFailureReason::failed:
        return QStringLiteral("failed");
    }
    return QStringLiteral("failed");
}

QString statusText(const Failure& failure) {
    return failure.statusCode ? QString::number(*failure.statusCode) : QStringLiteral("none");
}
} // namespace

MemoryVideoCubitDeps MemoryVideoCubitDeps::fromLocator() {
    auto& s = sl();
    MemoryVideoCubitDeps d;
    d.request = s.get<RequestMemoryVideoUsecase>();
    d.status = s.get<GetMemoryVideoStatusUsecase>();
    d.downloader = s.get<MemoryVideoDownloader>();
    d.downloads = s.get<IMediaDownloadService>();
    d.refreshBus = s.get<MemoryFeedRefreshBus>();
    d.logger = s.get<IAppLogger>();
    d.timers = s.get<ITimerScheduler>();
    return d;
}

MemoryVideoCubit::MemoryVideoCubit(MemoryVideoArgs args, MemoryVideoCubitDeps deps, QObject* parent)
    : QObject(parent)
    , m_args(std::move(args))
    , m_deps(std::move(deps)) {}

MemoryVideoCubit::~MemoryVideoCubit() {
    // The timer's callback holds a bare this, so the timer must be cancelled before the object
    // goes.
    close();
}

bool MemoryVideoCubit::isStale(const Failure& failure) {
    if (!failure.statusCode)
        return false;
    // A 410 with another error code is treated as an ordinary failure.
    return *failure.statusCode == 404 || (*failure.statusCode == 410 && failure.errorCode == u"MEMORY_STALE");
}

bool MemoryVideoCubit::isPolling() const {
    return m_deps.timers->isActive(m_pollTimer);
}

void MemoryVideoCubit::init() {
    if (m_closed)
        return;
    QCoro::connect(runInit(), this, [] {});
}

QCoro::Task<void> MemoryVideoCubit::runInit() {
    QPointer<MemoryVideoCubit> self(this);
    // The local pointer keeps the use case alive during the wait, even if this object and its
    // dependencies are destroyed.
    auto usecase = m_deps.status;
    const MemoryVideoParams params{m_args.memoryId, m_args.familyId};
    m_initPending = true;
    auto asking = (*usecase)(params);
    const Result<MemoryVideoStatusEntity> answer = co_await asking;
    if (self)
        self->m_initPending = false;
    // A tap made meanwhile decides: a slow first "none" must not stop the render it started.
    if (!self || self->m_closed || self->m_tapped)
        co_return;
    if (!answer.ok()) {
        self->m_deps.logger->info(QStringLiteral("memory video status failed: ") + answer.failure().message);
        // A failed first question ends in idle, not in error: the button takes a tap and the user
        // gets no error notice.
        self->emitState(self->m_state.copyWith({.status = MemoryVideoUiStatus::idle}));
        co_return;
    }
    self->apply(answer.value(), false);
}

// Turns an answer into the next state and keeps the timer in step with it: a pending or processing
// render starts polling, the other outcomes stop it.
void MemoryVideoCubit::apply(const MemoryVideoStatusEntity& status, bool withDownload) {
    if (m_closed)
        return;
    // Tested before the status field. It has to imply that downloadUrl is set, because the address
    // is dereferenced below.
    if (status.isDownloadable()) {
        stopPolling();
        if (withDownload)
            downloadFound(*status.downloadUrl);
        else
            emitState(m_state.copyWith({.status = MemoryVideoUiStatus::ready, .downloadUrl = *status.downloadUrl}));
        return;
    }
    switch (status.status) {
    case MemoryVideoStatus::failed:
        stopPolling();
        emitState(m_state.copyWith({.status = MemoryVideoUiStatus::error}));
        return;
    case MemoryVideoStatus::pending:
    case MemoryVideoStatus::processing:
        emitState(m_state.copyWith({.status = MemoryVideoUiStatus::generating, .pollingExhausted = false}));
        startPolling();
        return;
    // Neither a clip nor a render: back to idle, where a tap requests one.
    default:
        stopPolling();
        emitState(m_state.copyWith({.status = MemoryVideoUiStatus::idle}));
        return;
    }
}

void MemoryVideoCubit::generateOrDownload() {
    if (m_closed || !m_state.takesTap())
        return;
    // Set before any coroutine starts, so that runInit drops a first status answer still on its
    // way.
    m_tapped = true;
    // A new tap may save the clip again. Without this reset, downloadFound would ignore the
    // address that the request brings.
    m_saved = false;
    // The address is known, so no request goes to the server.
    if (m_state.status == MemoryVideoUiStatus::ready && m_state.downloadUrl) {
        QCoro::connect(download(*m_state.downloadUrl), this, [] {});
        return;
    }
    // The server was still rendering when polling gave up, so the tap asks for the status again
    // instead of requesting a second render.
    if (m_state.status == MemoryVideoUiStatus::generating && m_state.pollingExhausted) {
        resume();
        return;
    }
    // Published before the request goes out, so that further taps are refused while it is on its
    // way.
    emitState(m_state.copyWith({.status = MemoryVideoUiStatus::requesting}));
    QCoro::connect(runRequest(), this, [] {});
}

QCoro::Task<void> MemoryVideoCubit::runRequest() {
    QPointer<MemoryVideoCubit> self(this);
    auto usecase = m_deps.request;
    const MemoryVideoParams params{m_args.memoryId, m_args.familyId};
    auto asking = (*usecase)(params);
    const Result<MemoryVideoStatusEntity> answer = co_await asking;
    if (!self || self->m_closed)
        co_return;
    if (answer.ok()) {
        self->apply(answer.value(), true);
        co_return;
    }
    const Failure& failure = answer.failure();
    if (isStale(failure)) {
        self->m_deps.logger->info(QStringLiteral("memory video request stale: ") + statusText(failure));
        self->stopPolling();
        self->m_deps.refreshBus->requestRefresh();
        // Idle by itself gives the user no notice, so the raised counter carries the alert.
        self->emitState(self->m_state.copyWith(
            {.status = MemoryVideoUiStatus::idle, .staleSignal = self->m_state.staleSignal + 1}));
        co_return;
    }
    self->m_deps.logger->warning(QStringLiteral("memory video request failed: ") + failure.message);
    self->emitState(self->m_state.copyWith({.status = MemoryVideoUiStatus::error}));
}

void MemoryVideoCubit::startPolling() {
    // A running timer is left alone, with its count of polls: a repeated "processing" must not
    // extend the limit.
    if (isPolling())
        return;
    m_polls = 0;
    ++m_pollRun;
    m_pollTimer = m_deps.timers->periodic(kPollMs, [this] { QCoro::connect(poll(), this, [] {}); });
}

void MemoryVideoCubit::stopPolling() {
    if (m_pollTimer)
        m_deps.timers->cancel(m_pollTimer);
    m_pollTimer = 0;
    // Makes a poll in flight stale: the number it took before its wait no longer matches, and its
    // answer is dropped.
    ++m_pollRun;
}

QCoro::Task<void> MemoryVideoCubit::poll() {
    if (m_closed) {
        stopPolling();
        co_return;
    }
    // A tick while an answer is awaited is skipped and not counted.
    if (m_pollInFlight)
        co_return;
    QPointer<MemoryVideoCubit> self(this);
    // Compared after the wait; polling stopped or restarted meanwhile makes the two differ.
    const quint64 run = m_pollRun;
    // Counted on asking, so failed answers use up the limit too: 24 polls at 5 s make about two
    // minutes.
    ++m_polls;
    m_pollInFlight = true;
    auto usecase = m_deps.status;
    const MemoryVideoParams params{m_args.memoryId, m_args.familyId};
    auto asking = (*usecase)(params);
    const Result<MemoryVideoStatusEntity> answer = co_await asking;
    if (!self)
        co_return;
    // Cleared before the run is compared. A dropped answer must free the slot as well, or all
    // later ticks would be skipped.
    self->m_pollInFlight = false;
    if (self->m_closed || run != self->m_pollRun)
        co_return;
    if (!answer.ok()) {
        const Failure& failure = answer.failure();
        if (isStale(failure)) {
            self->m_deps.logger->info(QStringLiteral("memory video poll stale: ") + statusText(failure));
            self->stopPolling();
            self->emitState(self->m_state.copyWith({.status = MemoryVideoUiStatus::idle}));
            co_return;
        }
        self->m_deps.logger->info(QStringLiteral("memory video poll failed: ") + failure.message);
        // A single failed poll changes nothing on screen; the next tick asks again until the limit
        // is reached.
        if (self->m_polls >= kMaxPolls)
            self->giveUp();
        co_return;
    }
    const MemoryVideoStatusEntity& status = answer.value();
    // Looked at before the limit, so a clip that the last allowed poll finds is still saved.
    if (status.isDownloadable()) {
        self->stopPolling();
        self->downloadFound(*status.downloadUrl);
    } else if (status.status == MemoryVideoStatus::failed) {
        self->stopPolling();
        self->emitState(self->m_state.copyWith({.status = MemoryVideoUiStatus::error}));
    } else if (self->m_polls >= kMaxPolls) {
        self->giveUp();
    }
}

void MemoryVideoCubit::giveUp() {
    stopPolling();
    // The status stays at generating, and the flag alone makes takesTap accept the tap that leads
    // to resume.
    emitState(m_state.copyWith({.status = MemoryVideoUiStatus::generating, .pollingExhausted = true}));
}

void MemoryVideoCubit::resume() {
    emitState(m_state.copyWith({.status = MemoryVideoUiStatus::generating, .pollingExhausted = false}));
    startPolling();
    // Asks at once instead of waiting for a tick. It has to follow startPolling, which resets the
    // count and changes the run number that this poll takes.
    QCoro::connect(poll(), this, [] {});
}

void MemoryVideoCubit::downloadFound(const QString& url) {
    if (m_state.status == MemoryVideoUiStatus::downloading || m_saved)
        return;
    QCoro::connect(download(url), this, [] {});
}

// The address comes by value: a caller may pass the one inside m_state, which emitState replaces
// while this coroutine is running.
QCoro::Task<void> MemoryVideoCubit::download(QString url) {
    if (m_closed)
        co_return;
    QPointer<MemoryVideoCubit> self(this);
    emitState(m_state.copyWith({.status = MemoryVideoUiStatus::downloading, .downloadUrl = url}));
    const QString fileName = QStringLiteral("memory_%1.mp4").arg(m_args.memoryId);
    // Holds the downloader and the address itself, so that fetching does not depend on this
    // object.
    VideoDownload fetch = [downloader = m_deps.downloader, url](QString target) {
        return downloader->download(url, std::move(target));
    };
    auto downloads = m_deps.downloads;
    // Used after the wait even when this object is gone: a failed save is logged in any case, a
    // new state is set only on a living, open object.
    auto logger = m_deps.logger;
    auto saving = downloads->saveVideoToGallery(std::move(fetch), fileName);
    const Result<MediaDownloadOutcome> saved = co_await saving;
    if (!saved.ok()) {
        const Failure& failure = saved.failure();
        logger->exception(failure.cause.value_or(failure.message), failure.stackTrace,
                          QStringLiteral("memory video download failed"));
        if (self && !self->m_closed)
            self->emitState(self->m_state.copyWith({.status = MemoryVideoUiStatus::error}));
        co_return;
    }
    // A successful result with an empty outcome means the clip was saved; an outcome with content
    // carries the reason why it was not.
    if (const MediaDownloadOutcome& outcome = saved.value()) {
        logger->warning(QStringLiteral("memory video save failed: ") + reasonName(outcome->reason));
        if (self && !self->m_closed)
            self->emitState(self->m_state.copyWith({.status = outcome->reason == MediaDownloadFailureReason::cancelled
                                                                  ? MemoryVideoUiStatus::ready
                                                                  : MemoryVideoUiStatus::error}));
        co_return;
    }
    if (!self || self->m_closed)
        co_return;
    self->m_saved = true;
    self->emitState(self->m_state.copyWith({.status = MemoryVideoUiStatus::ready, .pollingExhausted = false}));
}

void MemoryVideoCubit::close() {
    if (m_closed)
        return;
    // A save under way is not aborted: its coroutine runs to the end, and the flag only keeps it
    // from changing the state.
    m_closed = true;
    stopPolling();
}

void MemoryVideoCubit::emitState(MemoryVideoState next) {
    // An equal state is not announced, so repeated answers do not wake the listeners.
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}
