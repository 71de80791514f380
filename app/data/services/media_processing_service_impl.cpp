/*
 * Watches media ids until their processing ends, hearing of it from an event stream or, when that
 * cannot be held, from periodic status requests. track() and startRealtime() create work,
 * ensureTransport() picks the transport, and both sources finish an id through resolve(), which
 * emits mediaCompleted. When the last work goes, teardown() stops everything and raises m_epoch; a
 * coroutine that remembers an older value gives up once it resumes. Coroutines and timer callbacks
 * reach the service through a QPointer, because it may be destroyed while they wait.
 */
#include "data/services/media_processing_service_impl.h"

#include "data/realtime/realtime_models.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QUrlQuery>

MediaProcessingServiceImpl::MediaProcessingServiceImpl(Dependencies dependencies, QObject* parent)
    : IMediaProcessingService(parent), m_deps(std::move(dependencies)) {}

// A handle of 0 means no timer, so only pending ones are cancelled. The disconnect is started but
// not awaited, as a destructor cannot suspend.
MediaProcessingServiceImpl::~MediaProcessingServiceImpl() {
    for (auto timer : {m_refreshTimer, m_fallbackTimer, m_pollTimer, m_streamRetryTimer})
        if (timer)
            m_deps.timers->cancel(timer);
    if (m_client)
        m_client->disconnect();
}

void MediaProcessingServiceImpl::track(qint64 mediaId) {
    if (mediaId <= 0)
        return;
    // Tracking a listed id again keeps its attempt count, so repeated calls do not extend the
    // polling limit.
    if (!m_tracked.contains(mediaId)) {
        m_tracked << mediaId;
        m_pollAttempts.insert(mediaId, 0);
    }
    ensureTransport();
}

// No mediaCompleted is emitted for an id given up this way.
void MediaProcessingServiceImpl::untrack(qint64 mediaId) {
    m_tracked.removeAll(mediaId);
    m_pollAttempts.remove(mediaId);
    if (!hasWork())
        teardown();
}

void MediaProcessingServiceImpl::startRealtime() {
    // A flag, not a counter: one stopRealtime() ends the wish however often startRealtime() was
    // called.
    if (m_realtimeWanted)
        return;
    m_realtimeWanted = true;
    ensureTransport();
}

void MediaProcessingServiceImpl::stopRealtime() {
    if (!m_realtimeWanted)
        return;
    m_realtimeWanted = false;
    if (m_tracked.isEmpty())
        teardown();
}

// Can be called at any time. m_sseStarted stays set until teardown(), so a stream that drops is
// not started a second time from here; its recovery belongs to the client's own reconnects, the
// token refresh and the fallback check.
void MediaProcessingServiceImpl::ensureTransport() {
    if (!hasWork())
        return;
    if (m_pollingMode) {
        ensurePolling();
        return;
    }
    if (!m_sseConnected && !m_sseStarted) {
        m_sseStarted = true;
        startSse();
    }
}

QCoro::Task<void> MediaProcessingServiceImpl::startSse() {
    QPointer<MediaProcessingServiceImpl> self(this);
    // Taken before the first co_await. If the work ends and new work begins meanwhile, the numbers
    // differ and this older start must not open a second stream.
    const quint64 epoch = m_epoch;
    const Result<RealtimeTokenEntity> token = co_await (*m_deps.getRealtimeToken)();
    if (!self || epoch != m_epoch)
        co_return;
    if (!token.ok())
        m_deps.logger->info(QStringLiteral("realtime/token failed: ") + token.failure().message);
    // A failed request and an unusable token both lead to polling, though only the failure is
    // logged.
    if (!token.ok() || !token.value().isUsable()) {
        fallbackToPolling();
        co_return;
    }
    if (hasWork())
        connectSse(token.value());
}

HeaderList MediaProcessingServiceImpl::sseHeaders(const QString& token) {
    return {{QByteArrayLiteral("Accept"), QByteArrayLiteral("text/event-stream")},
            {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()}};
}

void MediaProcessingServiceImpl::connectSse(const RealtimeTokenEntity& token) {
    QUrl url(token.hub);
    QUrlQuery query;
    // QUrlQuery leaves a plus sign as it is, and servers commonly read that as a space. Encoding
    // the topic first keeps it literal: "a+b" travels as "a%2Bb".
    query.addQueryItem(QStringLiteral("topic"), QString::fromUtf8(QUrl::toPercentEncoding(token.topic)));
    url.setQuery(query);
    m_subscribeUrl = url;

    // The old client's signals are cut before it disconnects, otherwise its closing could mark the
    // new stream as down. The queued empty call holds the old client until the event loop turns,
    // so it is not destroyed inside one of its own signals.
    if (m_client) {
        std::shared_ptr<ISseClient> old = std::move(m_client);
        QObject::disconnect(old.get(), nullptr, this, nullptr);
        old->disconnect();
        QMetaObject::invokeMethod(
            this, [old] {}, Qt::QueuedConnection);
    }
    m_client = m_deps.sseClients->create();
    ISseClient* client = m_client.get();
    connect(client, &ISseClient::connected, this, [this] { onConnected(); });
    connect(client, &ISseClient::eventReceived, this, [this](const QString& data) { onSseData(data); });
    // An error does not end the stream at once: the client may still reconnect by itself, and the
    // check decides later whether it did.
    connect(client, &ISseClient::errorOccurred, this, [this](const QString& message) {
        m_sseConnected = false;
        m_deps.logger->info(QStringLiteral("SSE error: ") + message);
        scheduleSseFallbackCheck();
    });
    connect(client, &ISseClient::closed, this, [this] { m_sseConnected = false; });

    ISseClient::Options options;
    options.url = url;
    options.headers = sseHeaders(token.token);
    options.autoReconnect = true;
    options.baseIntervalMs = 3000;
    options.maxAttempts = 6;
    QPointer<MediaProcessingServiceImpl> self(this);
    // Lets a reconnect carry a new token instead of the one from the first connection. The client
    // may ask after the service is gone, hence the QPointer.
    options.reconnectHeaders = [self]() -> QCoro::Task<HeaderList> {
        if (!self)
            co_return HeaderList{{QByteArrayLiteral("Accept"), QByteArrayLiteral("text/event-stream")}};
        co_return co_await self->reconnectHeaders();
    };
    client->connectTo(options);
    scheduleTokenRefresh(token.expiresAt);
}

// The stream counts as working only from here, not from connectTo(). A status request already
// under way still finishes, and its answers are still used.
void MediaProcessingServiceImpl::onConnected() {
    m_sseConnected = true;
    if (m_fallbackTimer) {
        m_deps.timers->cancel(m_fallbackTimer);
        m_fallbackTimer = 0;
    }
    if (m_pollingMode) {
        // The stream is back: polling ends and the stream carries on.
        m_pollingMode = false;
        if (m_pollTimer) {
            m_deps.timers->cancel(m_pollTimer);
            m_pollTimer = 0;
        }
        if (m_streamRetryTimer) {
            m_deps.timers->cancel(m_streamRetryTimer);
            m_streamRetryTimer = 0;
        }
    }
}

// Replaces an earlier timer, so at most one refresh is pending. A token without an expiry gets
// none.
void MediaProcessingServiceImpl::scheduleTokenRefresh(const std::optional<QDateTime>& expiresAt) {
    if (m_refreshTimer) {
        m_deps.timers->cancel(m_refreshTimer);
        m_refreshTimer = 0;
    }
    if (!expiresAt)
        return;
    // The refresh comes a minute before expiry: a token with 600 s left gives 540,000 ms, one with
    // 45 s left gives -15,000 and takes the short branch.
    qint64 delay = expiresAt->toMSecsSinceEpoch() - m_deps.clock->nowMs() - kRefreshLeadMs;
    // The short waits are 5, 10, 20, 40, 80 and 160 s, then 300 s, since the next doubling (320 s)
    // meets the cap. Limiting the shift to 16 keeps the value far inside 64 bits however long the
    // streak grows.
    if (delay <= 0) {
        // A token that is due at once. When that repeats, our clock runs ahead of the server's; the
        // wait grows each time instead of reconnecting every few seconds.
        delay = std::min(kShortRefreshMs << std::min(m_shortRefreshStreak, 16), kMaxShortRefreshMs);
        ++m_shortRefreshStreak;
    } else {
        // One token with enough life left ends the streak, so the next short wait starts at 5 s
        // again.
        m_shortRefreshStreak = 0;
    }
    QPointer<MediaProcessingServiceImpl> self(this);
    m_refreshTimer = m_deps.timers->singleShot(delay, [self] {
        if (!self)
            return;
        self->m_refreshTimer = 0;
        self->refreshAndReconnect();
    });
}

// The old stream is closed before the new token is requested. m_sseStarted stays true in between,
// so a track() during that gap does not open a stream of its own. In polling mode the stream retry
// does this work instead.
QCoro::Task<void> MediaProcessingServiceImpl::refreshAndReconnect() {
    if (!hasWork() || m_pollingMode)
        co_return;
    QPointer<MediaProcessingServiceImpl> self(this);
    const quint64 epoch = m_epoch;
    co_await disconnectSse();
    // Checked after each co_await, because either wait may outlast the service or the work it was
    // started for.
    if (!self || epoch != m_epoch)
        co_return;
    const Result<RealtimeTokenEntity> token = co_await (*m_deps.getRealtimeToken)();
    if (!self || epoch != m_epoch)
        co_return;
    if (!token.ok() || !token.value().isUsable()) {
        fallbackToPolling();
        co_return;
    }
    if (hasWork())
        connectSse(token.value());
}

// Failure is not reported: without a usable token the headers go out with no Authorization. A new
// token brings its own expiry, so the refresh timer is set again to match it.
QCoro::Task<HeaderList> MediaProcessingServiceImpl::reconnectHeaders() {
    QPointer<MediaProcessingServiceImpl> self(this);
    const Result<RealtimeTokenEntity> token = co_await (*m_deps.getRealtimeToken)();
    if (self && token.ok() && token.value().isUsable()) {
        self->scheduleTokenRefresh(token.value().expiresAt);
        co_return sseHeaders(token.value().token);
    }
    co_return HeaderList{{QByteArrayLiteral("Accept"), QByteArrayLiteral("text/event-stream")}};
}

// Later errors do not push the check back. With errors at 0, 40 and 80 s it still runs at 90 s,
// unless onConnected() cancels it first.
void MediaProcessingServiceImpl::scheduleSseFallbackCheck() {
    if (m_fallbackTimer)
        return;
    QPointer<MediaProcessingServiceImpl> self(this);
    m_fallbackTimer = m_deps.timers->singleShot(kFallbackCheckMs, [self] {
        if (!self)
            return;
        self->m_fallbackTimer = 0;
        if (self->m_sseConnected)
            return;
        if (self->hasWork() && !self->m_pollingMode) {
            self->m_deps.logger->info(QStringLiteral("SSE unrecoverable, falling back to jobs/status polling"));
            self->fallbackToPolling();
        }
    });
}

// m_epoch is left alone, since the work goes on by other means. With nothing tracked only the
// stream retry runs; a later track() starts the polling through ensureTransport().
void MediaProcessingServiceImpl::fallbackToPolling() {
    m_pollingMode = true;
    teardownSse();
    if (!m_tracked.isEmpty())
        ensurePolling();
    scheduleStreamRetry();
}

void MediaProcessingServiceImpl::scheduleStreamRetry() {
    if (m_streamRetryTimer || !hasWork())
        return;
    QPointer<MediaProcessingServiceImpl> self(this);
    m_streamRetryTimer = m_deps.timers->singleShot(kStreamRetryMs, [self] {
        if (!self)
            return;
        self->m_streamRetryTimer = 0;
        self->retryStreamWhilePolling();
    });
}

// Tries the stream beside the running polls. The next retry is scheduled even after connectSse(),
// because opening a connection proves nothing yet; onConnected() cancels it on success, and
// otherwise the next round replaces the client.
QCoro::Task<void> MediaProcessingServiceImpl::retryStreamWhilePolling() {
    if (!m_pollingMode || !hasWork())
        co_return;
    QPointer<MediaProcessingServiceImpl> self(this);
    const quint64 epoch = m_epoch;
    const Result<RealtimeTokenEntity> token = co_await (*m_deps.getRealtimeToken)();
    if (!self || epoch != m_epoch || !m_pollingMode)
        co_return;
    if (token.ok() && token.value().isUsable() && hasWork())
        connectSse(token.value()); // polling goes on until the stream is connected
    scheduleStreamRetry();
}

// Malformed JSON is logged, while valid JSON that is not an object is dropped silently.
void MediaProcessingServiceImpl::onSseData(const QString& data) {
    const QString trimmed = data.trimmed();
    if (trimmed.isEmpty())
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        m_deps.logger->exception(error.errorString(), {}, QStringLiteral("Bad SSE progress payload"));
        return;
    }
    if (!doc.isObject())
        return;
    const QJsonObject json = doc.object();
    // Handled before the progress events, as an announcement concerns no media id and counts even
    // when nothing is tracked.
    if (json.value(QStringLiteral("type")).toString() == QLatin1String("app_update")) {
        emit appUpdateAnnounced(RealtimeAppUpdateEvent::fromJson(json).toEntity());
        return;
    }
    const RealtimeProgressEvent event = RealtimeProgressEvent::fromJson(json);
    // Intermediate progress is ignored; only a terminal event for a positive id matters.
    if (event.mediaFileId > 0 && event.isTerminal())
        resolve(event.mediaFileId);
}

// The stream and a poll can both report the same id; the first wins and the second finds it gone.
// The id is removed before the signal, and idleness is judged after it, so a slot that tracks
// another id keeps the transport alive.
void MediaProcessingServiceImpl::resolve(qint64 mediaId) {
    if (!m_tracked.contains(mediaId))
        return;
    m_tracked.removeAll(mediaId);
    m_pollAttempts.remove(mediaId);
    emit mediaCompleted(mediaId);
    teardownIfIdle();
}

// Gives up on an id without emitting mediaCompleted, as its outcome is unknown.
void MediaProcessingServiceImpl::drop(qint64 mediaId) {
    m_tracked.removeAll(mediaId);
    m_pollAttempts.remove(mediaId);
    teardownIfIdle();
}

void MediaProcessingServiceImpl::teardownIfIdle() {
    if (m_tracked.isEmpty() && !m_realtimeWanted)
        teardown();
}

void MediaProcessingServiceImpl::ensurePolling() {
    if (m_pollTimer || m_tracked.isEmpty())
        return;
    QPointer<MediaProcessingServiceImpl> self(this);
    m_pollTimer = m_deps.timers->periodic(kPollPeriodMs, [self] {
        if (self)
            self->poll();
    });
}

QCoro::Task<void> MediaProcessingServiceImpl::poll() {
    // A tick that finds the previous request unanswered is skipped, so slow answers do not pile up
    // requests.
    if (m_pollInFlight || m_tracked.isEmpty())
        co_return;
    m_pollInFlight = true;
    QPointer<MediaProcessingServiceImpl> self(this);
    // A copy, because m_tracked can change during the request and again inside the loop through
    // resolve() and drop().
    const QList<qint64> snapshot = m_tracked;
    const Result<QList<JobStatusEntity>> statuses = co_await m_deps.jobs->getThumbStatuses(snapshot);
    // The epoch is not compared here: returning early would leave m_pollInFlight set and block
    // later polls. Ids that left are filtered out in the loop instead.
    if (!self)
        co_return;
    // A failed request costs no id an attempt.
    if (!statuses.ok()) {
        m_deps.logger->info(QStringLiteral("jobs/status poll failed: ") + statuses.failure().message);
    } else {
        QHash<qint64, QString> byId;
        for (const JobStatusEntity& status : statuses.value())
            byId.insert(status.mediaFileId, status.status);
        for (qint64 id : snapshot) {
            if (!m_tracked.contains(id))
                continue; // left while the poll was under way
            // An id absent from the answer gets an empty status and is counted as still
            // unfinished.
            const QString status = byId.value(id);
            if (status == QLatin1String("done") || status == QLatin1String("failed")) {
                resolve(id);
                continue;
            }
            // Counts 1 to 39 are stored and the 40th unfinished answer drops the id, about two
            // minutes at one poll every 3 s.
            const int attempts = m_pollAttempts.value(id, 0) + 1;
            if (attempts < kMaxPollAttempts)
                m_pollAttempts.insert(id, attempts);
            else
                drop(id);
        }
    }
    m_pollInFlight = false;
    // Reached with the timer still set when realtime is wanted but nothing is tracked: the polls
    // stop, while polling mode and the stream retry remain.
    if (m_tracked.isEmpty() && m_pollTimer) {
        m_deps.timers->cancel(m_pollTimer);
        m_pollTimer = 0;
    }
}

// Everything up to the co_await runs before the caller continues, so even a caller that does not
// wait finds m_client empty and may connect anew. The local pointer keeps the client alive while
// it disconnects.
QCoro::Task<void> MediaProcessingServiceImpl::disconnectSse() {
    if (m_refreshTimer) {
        m_deps.timers->cancel(m_refreshTimer);
        m_refreshTimer = 0;
    }
    std::shared_ptr<ISseClient> client = std::move(m_client);
    m_client.reset();
    m_sseConnected = false;
    if (client) {
        QObject::disconnect(client.get(), nullptr, this, nullptr);
        co_await client->disconnect();
        // Released from the event loop: this may run inside one of the client's own signals.
        QMetaObject::invokeMethod(
            this, [client] {}, Qt::QueuedConnection);
    }
}

void MediaProcessingServiceImpl::teardownSse() {
    if (m_fallbackTimer) {
        m_deps.timers->cancel(m_fallbackTimer);
        m_fallbackTimer = 0;
    }
    m_subscribeUrl = QUrl();
    disconnectSse();
}

// The epoch is raised first so that suspended work is outdated before anything is taken down.
// Clearing m_sseStarted and m_pollingMode lets the next track() begin with the stream again.
void MediaProcessingServiceImpl::teardown() {
    ++m_epoch;
    if (m_pollTimer) {
        m_deps.timers->cancel(m_pollTimer);
        m_pollTimer = 0;
    }
    if (m_streamRetryTimer) {
        m_deps.timers->cancel(m_streamRetryTimer);
        m_streamRetryTimer = 0;
    }
    teardownSse();
    m_sseStarted = false;
    m_pollingMode = false;
    m_shortRefreshStreak = 0;
}
