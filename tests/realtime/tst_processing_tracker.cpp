/*
 * Drives the real MediaProcessingServiceImpl with a fake stream, token source, job status source
 * and clock, so hours of retry and polling logic run without waiting. A test tracks an id, which
 * fetches a token and opens a stream through the fake factory, then plays the server by emitting
 * connected, errorOccurred or an event. Time moves only through advance() on the shared scheduler,
 * and results are read from signals, recorded requests and the clients the factory kept. A client
 * must exist before connect() or send() is used, so track() or startRealtime() comes first.
 */
#include "async_test.h"
#include "fake_timer_scheduler.h"

#include "data/realtime/realtime_models.h"
#include "data/services/media_processing_service_impl.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Stands in for the network stream: it records what the tracker asked for and opens nothing.
// Connection state is never signalled by the fake itself; a test emits connected or errorOccurred
// when it wants that step to happen.
class FakeSseClient : public ISseClient {
public:
    Options options;
    bool disconnected = false;
    void connectTo(Options o) override { options = std::move(o); }
    // Finishes without suspending, as the other fake coroutines do. That is why a test can check
    // the outcome right after the call that caused it, with no event loop.
    QCoro::Task<void> disconnect() override {
        disconnected = true;
        co_return;
    }
    void send(const QString& data) { emit eventReceived(data); }
};

class FakeSseFactory : public ISseClientFactory {
public:
    // Shared ownership keeps old clients alive after the tracker has let go of them, so a test can
    // still read disconnected on a stream that was replaced. The size doubles as the count of
    // connection attempts.
    QList<std::shared_ptr<FakeSseClient>> made;
    std::shared_ptr<ISseClient> create() override {
        made << std::make_shared<FakeSseClient>();
        return made.last();
    }
    FakeSseClient* last() const { return made.isEmpty() ? nullptr : made.last().get(); }
};

class FakeTokenUsecase : public GetRealtimeTokenUsecase {
public:
    // The base gets no repository because the override below answers every call by itself.
    FakeTokenUsecase() : GetRealtimeTokenUsecase(nullptr) {}
    std::optional<RealtimeTokenEntity> token; // nothing: the request fails
    int calls = 0;
    QCoro::Task<Result<RealtimeTokenEntity>> operator()() override {
        ++calls;
        if (!token)
            co_return Result<RealtimeTokenEntity>(Failure::withMessage(QStringLiteral("offline")));
        // Hands out a copy of the current token, so a test can change the token between calls and
        // the next request sees the change.
        co_return Result<RealtimeTokenEntity>(RealtimeTokenEntity(*token));
    }
};

// Answers only for ids present in statuses. An id without an entry is left out of the reply, which
// is how a test plays a job the server says nothing about.
class FakeJobs : public IJobsRepository {
public:
    QList<QList<qint64>> requests;
    QHash<qint64, QString> statuses;
    QCoro::Task<Result<QList<JobStatusEntity>>> getThumbStatuses(QList<qint64> ids) override {
        // Records the list after the cut to kMaxIdsPerRequest, so requests shows what would go out
        // in one request and not the full list handed in.
        requests << ids.mid(0, kMaxIdsPerRequest);
        QList<JobStatusEntity> reply;
        for (qint64 id : ids.mid(0, kMaxIdsPerRequest))
            if (statuses.contains(id))
                reply << JobStatusEntity{id, statuses.value(id)};
        co_return reply;
    }
};

struct Fixture {
    // The clock is declared before the scheduler because members initialise in this order and the
    // scheduler is built on it. Sharing one clock keeps timer due times and token expiry on the
    // same time line.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeTimerScheduler> timers = std::make_shared<FakeTimerScheduler>(clock);
    std::shared_ptr<FakeSseFactory> sse = std::make_shared<FakeSseFactory>();
    std::shared_ptr<FakeTokenUsecase> token = std::make_shared<FakeTokenUsecase>();
    std::shared_ptr<FakeJobs> jobs = std::make_shared<FakeJobs>();
    std::shared_ptr<AppLoggerImpl> logger = std::make_shared<AppLoggerImpl>();
    std::unique_ptr<MediaProcessingServiceImpl> tracker;

    // By default the token is enabled and has no expiry, so no refresh timer disturbs a test that
    // counts timers. A negative value gives a token that has already expired, and enabled = false
    // leads to polling.
    explicit Fixture(std::optional<qint64> expiresInSeconds = std::nullopt, bool enabled = true) {
        RealtimeTokenEntity t;
        t.enabled = enabled;
        t.token = QStringLiteral("rt-secret");
        // The old query is there to be replaced: the first test expects only the topic in the
        // final URL. The slash and the space in the topic below check the encoding, as %2F and
        // %20.
        t.hub = QStringLiteral("https://hub.example/events?old=1");
        t.topic = QStringLiteral("user/42 media");
        if (expiresInSeconds)
            t.expiresAt = QDateTime::fromMSecsSinceEpoch(clock->now + *expiresInSeconds * 1000);
        token->token = t;
        tracker = std::make_unique<MediaProcessingServiceImpl>(
            MediaProcessingServiceImpl::Dependencies{jobs, token, logger, sse, timers, clock});
    }
    void connect() { emit sse->last()->connected(); }
    // Builds the payload as compact JSON text, the same form the tracker parses, so the tests pass
    // through its real parsing.
    static QString event(const char* type, qint64 id, const char* status) {
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"type", type}, {"media_file_id", id}, {"status", status}})
                                     .toJson(QJsonDocument::Compact));
    }
};
} // namespace

class TestProcessingTracker : public QObject {
    Q_OBJECT
private slots:
    void streamEventCompletesTrackedId() {
        Fixture f;
        QSignalSpy done(f.tracker.get(), &IMediaProcessingService::mediaCompleted);
        f.tracker->track(7);
        f.tracker->track(7); // no second connection
        QCOMPARE(f.sse->made.size(), 1);
        auto* client = f.sse->last();
        QCOMPARE(client->options.url.toString(QUrl::FullyEncoded),
                 QStringLiteral("https://hub.example/events?topic=user%2F42%20media"));
        QCOMPARE(client->options.headers.last().second, QByteArray("Bearer rt-secret"));
        QCOMPARE(client->options.maxAttempts, 6);
        QCOMPARE(client->options.baseIntervalMs, 3000);
        f.connect();
        client->send(Fixture::event("thumb", 7, "done"));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toLongLong(), 7);
        QVERIFY(client->disconnected); // idle again: no connection kept
        QCOMPARE(f.timers->activeCount(), 0);
        // The token travels in a request header, so the whole log is searched to prove that no
        // step from connecting to closing wrote it out.
        for (const LogEntry& e : f.logger->entries())
            QVERIFY(!e.message.contains(QStringLiteral("rt-secret")));
    }

    // Each row sends one event while id 5 is tracked. A failed thumb still completes, because
    // completion means that no more news is expected. The value not_needed ends the wait for a
    // transcode but not for a thumb, so type and status must be judged together.
    void terminalEvents_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("completes");
        QTest::newRow("thumb failed") << "thumb" << "failed" << qint64(5) << true;
        QTest::newRow("transcode not needed") << "transcode" << "not_needed" << qint64(5) << true;
        QTest::newRow("thumb not needed") << "thumb" << "not_needed" << qint64(5) << false;
        QTest::newRow("thumb pending") << "thumb" << "pending" << qint64(5) << false;
        QTest::newRow("untracked id") << "thumb" << "done" << qint64(6) << false;
        QTest::newRow("other type") << "face" << "done" << qint64(5) << false;
    }
    void terminalEvents() {
        QFETCH(QString, type);
        QFETCH(QString, status);
        QFETCH(qint64, id);
        QFETCH(bool, completes);
        Fixture f;
        QSignalSpy done(f.tracker.get(), &IMediaProcessingService::mediaCompleted);
        f.tracker->track(5);
        f.connect();
        f.sse->last()->send(Fixture::event(type.toUtf8().constData(), id, status.toUtf8().constData()));
        QCOMPARE(done.count(), completes ? 1 : 0);
    }

    void ignoresBadIdsAndPayloads() {
        Fixture f;
        // Zero and negative ids must be refused before any connection is made, otherwise a stream
        // would open for something that can never complete.
        f.tracker->track(0);
        f.tracker->track(-3);
        QCOMPARE(f.sse->made.size(), 0);
        f.tracker->track(9);
        f.connect();
        QSignalSpy updates(f.tracker.get(), &IMediaProcessingService::appUpdateAnnounced);
        // Valid JSON that is not an object, text that is not JSON, and blank text. None may end
        // tracking, which the last check confirms by finding id 9 still there.
        f.sse->last()->send(QStringLiteral("[1,2]"));
        f.sse->last()->send(QStringLiteral("not json"));
        f.sse->last()->send(QStringLiteral("   "));
        QCOMPARE(f.logger->entries().last().message, QStringLiteral("Bad SSE progress payload"));
        f.sse->last()->send(QString::fromUtf8(
            "{\"type\":\"app_update\",\"platform\":\"windows\",\"version\":\"2.0\",\"url\":\"https://x/q.dmg\"}"));
        QCOMPARE(updates.count(), 1);
        const auto event = updates.first().first().value<AppUpdateEvent>();
        QCOMPARE(event.version, std::optional<QString>(QStringLiteral("2.0")));
        // The announcement names another platform yet was still emitted, so whoever receives the
        // signal has to call matchesPlatform() before acting on it.
        QVERIFY(!event.matchesPlatform());
        QCOMPARE(f.tracker->trackedIds(), QList<qint64>{9});
    }

    void tokenRefreshDelay_data() {
        QTest::addColumn<qint64>("expiresIn");
        QTest::addColumn<qint64>("delay"); // -1: no refresh timer
        // A 600 s token is renewed after 540 s, which is 60 s before it expires. With 30 s left
        // that moment has already passed, so the expected wait is 5 s instead of zero or less.
        QTest::newRow("30 s") << qint64(30) << qint64(5000);
        QTest::newRow("10 min") << qint64(600) << qint64(540000);
        QTest::newRow("no expiry") << qint64(-1) << qint64(-1);
    }
    void tokenRefreshDelay() {
        QFETCH(qint64, expiresIn);
        QFETCH(qint64, delay);
        Fixture f(expiresIn >= 0 ? std::optional<qint64>(expiresIn) : std::nullopt);
        f.tracker->track(1);
        f.connect();
        QCOMPARE(f.timers->activeCount(), delay < 0 ? 0 : 1);
        if (delay < 0)
            return;
        const int tokensBefore = f.token->calls;
        // Stopping 1 ms short and then stepping over the edge pins the delay exactly: a refresh
        // that came early would already show a second client here.
        f.timers->advance(delay - 1);
        QCOMPARE(f.sse->made.size(), 1);
        f.timers->advance(1);
        QCOMPARE(f.token->calls, tokensBefore + 1);
        QCOMPARE(f.sse->made.size(), 2); // reconnected with the renewed token
        QVERIFY(f.sse->made.first()->disconnected);
    }

    void clockAheadDoesNotReconnectInALoop() {
        // The fake returns the same token on each request, so a renewal never brings a later
        // expiry and only the tracker's own waiting can slow the loop down.
        Fixture f(std::optional<qint64>(-120)); // every token looks expired to us
        f.tracker->track(1);
        f.connect();
        QList<qint64> gaps;
        qint64 last = f.clock->now;
        int made = f.sse->made.size();
        while (gaps.size() < 4) {
            // One-second steps make each gap a multiple of 1000 ms. A gap is the time between two
            // new clients, and the loop ends once four of them are known.
            f.timers->advance(1000);
            if (f.sse->made.size() != made) {
                made = f.sse->made.size();
                gaps << f.clock->now - last;
                last = f.clock->now;
            }
        }
        QCOMPARE(gaps.first(), qint64(5000));
        for (int i = 1; i < gaps.size(); ++i)
            QVERIFY2(gaps[i] > gaps[i - 1], "each early refresh waits longer than the one before");
    }

    void disabledRealtimePollsAndGivesUp() {
        Fixture f(std::nullopt, /*enabled=*/false);
        QSignalSpy done(f.tracker.get(), &IMediaProcessingService::mediaCompleted);
        f.tracker->track(3);
        f.tracker->track(4);
        QVERIFY(f.tracker->isPolling());
        QCOMPARE(f.sse->made.size(), 0);
        f.timers->advance(2999);
        QCOMPARE(f.jobs->requests.size(), 0);
        f.timers->advance(1); // the first poll comes 3 s after the start
        QCOMPARE(f.jobs->requests.size(), 1);
        // Set after the first poll, so that poll left both ids unanswered. The second one
        // completes id 4 and leaves id 3 alone.
        f.jobs->statuses.insert(4, QStringLiteral("done"));
        f.timers->advance(3000);
        QCOMPARE(done.count(), 1);
        // From here id 3 is answered with pending, and such a reply still uses up an attempt. Two
        // polls are done and 37 follow, which gives the 39 expected below.
        f.jobs->statuses.insert(3, QStringLiteral("pending"));
        f.timers->advance(3000 * 37);
        QCOMPARE(f.tracker->trackedIds(), QList<qint64>{3});
        QCOMPARE(f.tracker->pollAttempts(3), 39);
        f.timers->advance(3000); // the 40th unanswered poll drops it silently
        QVERIFY(f.tracker->trackedIds().isEmpty());
        QCOMPARE(done.count(), 1);
        QCOMPARE(f.jobs->requests.size(), 40); // asked about in 40 polls, then given up
        QCOMPARE(f.timers->activeCount(), 0);
        // Idle again: the next track begins with the event stream once more.
        f.token->token->enabled = true;
        f.tracker->track(8);
        QCOMPARE(f.sse->made.size(), 1);
    }

    void pollSendsAtMost200Ids() {
        Fixture f(std::nullopt, false);
        // All ids are tracked before time moves, so a single poll has 250 candidates. The lowest
        // ids go first, and id 250 lies beyond the cut but is still charged an attempt.
        for (qint64 id = 1; id <= 250; ++id)
            f.tracker->track(id);
        f.timers->advance(3000);
        QCOMPARE(f.jobs->requests.first().size(), 200);
        QCOMPARE(f.jobs->requests.first().first(), qint64(1));
        QCOMPARE(f.tracker->pollAttempts(250), 1); // unanswered, counted
    }

    void fallsBackAfter90sAndReturnsToTheStream() {
        Fixture f;
        f.tracker->track(11);
        f.connect();
        emit f.sse->last()->errorOccurred(QStringLiteral("connection reset"));
        // An error alone does not start polling, since the client may recover by itself. The
        // tracker waits the full 90 s, and then closes the stream as it switches over.
        f.timers->advance(89'999);
        QVERIFY(!f.tracker->isPolling());
        f.timers->advance(1);
        QVERIFY(f.tracker->isPolling());
        QVERIFY(f.sse->last()->disconnected);
        f.timers->advance(3000);
        QCOMPARE(f.jobs->requests.size(), 1);
        // The stream is tried again while polling; once it connects, polling ends.
        f.timers->advance(MediaProcessingServiceImpl::kStreamRetryMs);
        QCOMPARE(f.sse->made.size(), 2);
        f.connect();
        QVERIFY(!f.tracker->isPolling());
        const int polls = f.jobs->requests.size();
        // Ten poll intervals pass without a new request, which shows that the poll timer was
        // really stopped and not just the flag cleared.
        f.timers->advance(30'000);
        QCOMPARE(f.jobs->requests.size(), polls);
        QSignalSpy done(f.tracker.get(), &IMediaProcessingService::mediaCompleted);
        f.sse->last()->send(Fixture::event("thumb", 11, "done"));
        QCOMPARE(done.count(), 1);
    }

    void reconnectionArmsANewFallbackCheck() {
        Fixture f;
        f.tracker->track(2);
        f.connect();
        emit f.sse->last()->errorOccurred(QStringLiteral("reset"));
        f.timers->advance(10'000);
        f.connect(); // the client reconnected by itself
        // Now 110 s after the first error, past the 90 s at which its check was due. The
        // reconnection at 10 s must have made that check harmless, and the second error gets a
        // full 90 s of its own.
        f.timers->advance(100'000);
        QVERIFY(!f.tracker->isPolling());
        emit f.sse->last()->errorOccurred(QStringLiteral("reset again"));
        f.timers->advance(90'000);
        QVERIFY(f.tracker->isPolling());
    }

    void untrackOfLastIdTearsDown() {
        Fixture f;
        f.tracker->track(4);
        f.connect();
        f.tracker->untrack(4);
        QVERIFY(f.sse->last()->disconnected);
        // With no id tracked, an explicit start still opens a stream, and here stopRealtime() is
        // what closes it.
        f.tracker->startRealtime();
        QCOMPARE(f.sse->made.size(), 2);
        f.connect();
        f.tracker->stopRealtime();
        QVERIFY(f.sse->last()->disconnected);
    }

    void readers() {
        const auto token = RealtimeTokenResponse::fromJson(
            QJsonDocument::fromJson("{\"token\":\"t\",\"hub\":\"h\",\"topic\":\"x\",\"exp\":1700000000.9}").object());
        QVERIFY(!token.enabled); // missing reads as false
        QCOMPARE(token.exp, std::optional<qint64>(1700000000));
        QVERIFY(!token.toEntity().isUsable());
        const auto jobs =
            JobsStatusResponse::fromJson(QJsonDocument::fromJson("{\"items\":[{\"media_file_id\":\"5\"},{}]}").object());
        QCOMPARE(jobs.items.size(), 2);
        QCOMPARE(jobs.items[0].mediaFileId, qint64(5));
        QCOMPARE(jobs.items[0].status, QStringLiteral("pending"));
        QCOMPARE(jobs.items[1].mediaFileId, qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestProcessingTracker)
#include "tst_processing_tracker.moc"
