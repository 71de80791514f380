#pragma once

#include "core/network/sse_client.h"
#include "core/services/app_logger.h"
#include "core/services/clock.h"
#include "core/services/timer_scheduler.h"
#include "domain/realtime/realtime_repositories.h"
#include "domain/services/media_processing_service.h"

#include <QHash>
#include <QList>
#include <memory>

// The processing tracker: the realtime event stream while it can be kept up, the job-status endpoint
// otherwise. Idle (nothing tracked, realtime not wanted) it holds no connection and no timer.
class MediaProcessingServiceImpl : public IMediaProcessingService {
    Q_OBJECT
public:
    static constexpr qint64 kPollPeriodMs = 3000;
    static constexpr int kMaxPollAttempts = 40;
    static constexpr qint64 kFallbackCheckMs = 90'000;
    static constexpr qint64 kRefreshLeadMs = 60'000;
    static constexpr qint64 kShortRefreshMs = 5000;
    static constexpr qint64 kMaxShortRefreshMs = 300'000;
    // While polling, the event stream is tried again this often; polling ends once it is back.
    static constexpr qint64 kStreamRetryMs = 60'000;

    struct Dependencies {
        std::shared_ptr<IJobsRepository> jobs;
        std::shared_ptr<GetRealtimeTokenUsecase> getRealtimeToken;
        std::shared_ptr<IAppLogger> logger;
        std::shared_ptr<ISseClientFactory> sseClients;
        std::shared_ptr<ITimerScheduler> timers;
        std::shared_ptr<IClock> clock;
    };

    explicit MediaProcessingServiceImpl(Dependencies dependencies, QObject* parent = nullptr);
    ~MediaProcessingServiceImpl() override;

    void track(qint64 mediaId) override;
    void untrack(qint64 mediaId) override;
    void startRealtime() override;
    void stopRealtime() override;

    // For tests and diagnostics.
    bool isPolling() const { return m_pollingMode; }
    bool isStreamConnected() const { return m_sseConnected; }
    QList<qint64> trackedIds() const { return m_tracked; }
    int pollAttempts(qint64 mediaId) const { return m_pollAttempts.value(mediaId, 0); }

private:
    bool hasWork() const { return !m_tracked.isEmpty() || m_realtimeWanted; }
    void ensureTransport();
    QCoro::Task<void> startSse();
    void connectSse(const RealtimeTokenEntity& token);
    void scheduleTokenRefresh(const std::optional<QDateTime>& expiresAt);
    QCoro::Task<void> refreshAndReconnect();
    QCoro::Task<HeaderList> reconnectHeaders();
    void scheduleSseFallbackCheck();
    void fallbackToPolling();
    void scheduleStreamRetry();
    QCoro::Task<void> retryStreamWhilePolling();
    void onSseData(const QString& data);
    void resolve(qint64 mediaId);
    void drop(qint64 mediaId);
    void ensurePolling();
    QCoro::Task<void> poll();
    QCoro::Task<void> disconnectSse();
    void teardownSse();
    void teardown();
    void teardownIfIdle();
    void onConnected();
    static HeaderList sseHeaders(const QString& token);

    Dependencies m_deps;
    QList<qint64> m_tracked;
    QHash<qint64, int> m_pollAttempts;
    bool m_realtimeWanted = false;
    bool m_sseStarted = false;
    bool m_sseConnected = false;
    bool m_pollingMode = false;
    bool m_pollInFlight = false;
    std::shared_ptr<ISseClient> m_client;
    QUrl m_subscribeUrl;
    ITimerScheduler::Handle m_refreshTimer = 0;
    ITimerScheduler::Handle m_fallbackTimer = 0;
    ITimerScheduler::Handle m_pollTimer = 0;
    ITimerScheduler::Handle m_streamRetryTimer = 0;
    // Consecutive refreshes whose token was already due (a clock running ahead of the server's).
    int m_shortRefreshStreak = 0;
    // Grows with every teardown, so that work started before one ends quietly.
    quint64 m_epoch = 0;
};
