#pragma once

#include "core/error/result.h"
#include "core/services/timer_scheduler.h"
#include "domain/timeline/memory_entities.h"
#include "presentation/memories_player/memory_video_state.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class GetMemoryVideoStatusUsecase;
class IAppLogger;
class IMediaDownloadService;
class MemoryFeedRefreshBus;
class MemoryVideoDownloader;
class RequestMemoryVideoUsecase;

struct MemoryVideoCubitDeps {
    std::shared_ptr<RequestMemoryVideoUsecase> request;
    std::shared_ptr<GetMemoryVideoStatusUsecase> status;
    std::shared_ptr<MemoryVideoDownloader> downloader;
    std::shared_ptr<IMediaDownloadService> downloads;
    std::shared_ptr<MemoryFeedRefreshBus> refreshBus;
    std::shared_ptr<IAppLogger> logger;
    std::shared_ptr<ITimerScheduler> timers;
    static MemoryVideoCubitDeps fromLocator();
};

// The memory and the space it is in (absent: the personal store).
struct MemoryVideoArgs {
    qint64 memoryId = 0;
    std::optional<qint64> familyId;
};

// The player's clip: asks the server to render the memory as a video, follows the render every 5 s
// (24 polls, then it waits for a tap) and saves the finished clip into the Videos folder. At most one
// poll is in flight; a clip found while one is being saved, or after it was saved, is not saved
// again; the first status answer no longer counts once the user tapped.
class MemoryVideoCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the memories player's page")
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY stateChanged)
    Q_PROPERTY(bool takesTap READ takesTap NOTIFY stateChanged)
    Q_PROPERTY(bool pollingExhausted READ pollingExhausted NOTIFY stateChanged)
    Q_PROPERTY(int staleSignal READ staleSignal NOTIFY stateChanged)
public:
    static constexpr qint64 kPollMs = 5000;
    static constexpr int kMaxPolls = 24;

    MemoryVideoCubit(MemoryVideoArgs args, MemoryVideoCubitDeps deps, QObject* parent = nullptr);
    ~MemoryVideoCubit() override;

    const MemoryVideoState& state() const { return m_state; }
    const MemoryVideoArgs& args() const { return m_args; }
    bool isClosed() const { return m_closed; }
    bool isPolling() const;
    // For tests: a poll's answer, or the first status answer, is awaited.
    bool isPollInFlight() const { return m_pollInFlight; }
    bool isInitPending() const { return m_initPending; }

    Q_INVOKABLE void init();
    Q_INVOKABLE void generateOrDownload();
    Q_INVOKABLE void close();

    QString statusName() const { return memoryVideoUiStatusName(m_state.status); }
    bool isBusy() const { return m_state.isBusy(); }
    bool takesTap() const { return m_state.takesTap(); }
    bool pollingExhausted() const { return m_state.pollingExhausted; }
    int staleSignal() const { return m_state.staleSignal; }

    // A 404, or a 410 with "MEMORY_STALE": the memory was rebuilt or removed.
    static bool isStale(const Failure& failure);

signals:
    void stateChanged();

private:
    QCoro::Task<void> runInit();
    QCoro::Task<void> runRequest();
    QCoro::Task<void> poll();
    QCoro::Task<void> download(QString url);
    // With download, a downloadable status is saved at once; without, it only shows as ready.
    void apply(const MemoryVideoStatusEntity& status, bool withDownload);
    // A clip the server reports without a tap asking for it: saved unless one is being saved or was.
    void downloadFound(const QString& url);
    void startPolling();
    void stopPolling();
    void giveUp();
    void resume();
    void emitState(MemoryVideoState next);

    MemoryVideoArgs m_args;
    MemoryVideoCubitDeps m_deps;
    MemoryVideoState m_state;
    ITimerScheduler::Handle m_pollTimer = 0;
    int m_polls = 0;
    quint64 m_pollRun = 0;     // a new number for each start and stop of polling
    bool m_pollInFlight = false;
    bool m_initPending = false;
    bool m_tapped = false;
    bool m_saved = false;      // the clip is in the Videos folder since the last tap
    bool m_closed = false;
};
