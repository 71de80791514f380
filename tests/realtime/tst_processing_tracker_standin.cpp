// The tracker over the real HTTP client and event-stream client, against the stand-in's token
// endpoint, hub and job status.
#include "async_test.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/network/http_client_factory.h"
#include "core/services/appearance_config_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"
#include "data/realtime/realtime_api.h"
#include "data/realtime/realtime_repositories_impl.h"
#include "data/services/media_processing_service_impl.h"
#include "standin_auth.h"
#include "standin_realtime.h"
#include "standin_server.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Wires the tracker to real HTTP, real timers and the real clock, so these tests need a running
// event loop and wait in real time. The tracker is declared after the server and is therefore
// destroyed first, while the server it talks to still exists.
struct Harness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::unique_ptr<MediaProcessingServiceImpl> tracker;
    qint64 accountId = 0;

    Harness() {
        // Routes are registered before the server starts, and the base URL is read only after the
        // start, since port 0 leaves the choice of port to the system.
        registerAllStandinRoutes(*server);
        QVERIFY(server->start(0));
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.org"),
                                                  QStringLiteral("Secret#123"));
        accountId = account.id;
        // The login token must be stored before the tracker makes its first request, because the
        // token endpoint has to know which account is asking.
        await(tokens->setAuthToken(auth.issueToken(account.id)));

        const QUrl base = server->baseUrl();
        auto client = makeClient(base);
        const QString baseUrl = base.toString();
        // One scheduler serves both the stream clients and the tracker, so reconnect delays and
        // poll intervals run on the same timers.
        auto timers = std::make_shared<QtTimerScheduler>();
        MediaProcessingServiceImpl::Dependencies deps{
            std::make_shared<JobsRepositoryImpl>(std::make_shared<JobsApi>(client, baseUrl)),
            std::make_shared<GetRealtimeTokenUsecase>(
                std::make_shared<RealtimeRepositoryImpl>(std::make_shared<RealtimeApi>(client, baseUrl))),
            logger,
            std::make_shared<QtSseClientFactory>(timers),
            timers,
            SystemClock::shared()};
        tracker = std::make_unique<MediaProcessingServiceImpl>(deps);
    }
};
} // namespace

class TestTrackerStandin : public QObject {
    Q_OBJECT
private slots:
    void completesFromTheEventStream() {
        Harness h;
        QSignalSpy done(h.tracker.get(), &IMediaProcessingService::mediaCompleted);
        h.tracker->track(501);
        auto& realtime = h.server->state<StandinRealtimeStore>();
        const QString topic = StandinRealtimeStore::topicOf(h.accountId);
        // Both ends are waited for: the server must count the subscriber and the tracker must have
        // seen the connection. Only then is the event set off, so it has a listener.
        QTRY_COMPARE(realtime.connectedCount(topic), 1);
        QTRY_VERIFY(h.tracker->isStreamConnected());
        standinScheduleProcessing(*h.server, h.accountId, 501, 50);
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toLongLong(), qint64(501));
        // Idle again: the stream is closed.
        QTRY_COMPARE(realtime.connectedCount(topic), 0);
        // The realtime token went only into the stream's header, never into the log.
        for (const QString& token : realtime.tokens.keys())
            for (const LogEntry& e : h.logger->entries())
                QVERIFY(!e.message.contains(token) && !e.error.contains(token));
    }

    void appUpdateAnnouncementsArePassedOn() {
        Harness h;
        QSignalSpy updates(h.tracker.get(), &IMediaProcessingService::appUpdateAnnounced);
        // No id is tracked here, so the stream is held open by this call alone and stays until
        // stopRealtime() below.
        h.tracker->startRealtime();
        const QString topic = StandinRealtimeStore::topicOf(h.accountId);
        QTRY_COMPARE(h.server->state<StandinRealtimeStore>().connectedCount(topic), 1);
        QTRY_VERIFY(h.tracker->isStreamConnected());
        standinPublish(*h.server, topic,
                       QJsonObject{{"type", "app_update"}, {"platform", "linux"}, {"version", "1.4.0"},
                                   {"url", "https://downloads.example/quillane-1.4.0.dmg"}});
        QTRY_COMPARE(updates.count(), 1);
        const auto event = updates.first().first().value<AppUpdateEvent>();
        QVERIFY(event.matchesPlatform());
        QCOMPARE(event.installerUrl(), std::optional<QString>(QStringLiteral("https://downloads.example/quillane-1.4.0.dmg")));
        h.tracker->stopRealtime();
        QTRY_COMPARE(h.server->state<StandinRealtimeStore>().connectedCount(topic), 0);
    }

    void disabledRealtimePollsTheJobStatus() {
        Harness h;
        // Must be set before track(), which asks for the token straight away and picks between
        // stream and polling from the answer.
        h.server->state<StandinRealtimeStore>().enabled = false;
        QSignalSpy done(h.tracker.get(), &IMediaProcessingService::mediaCompleted);
        h.tracker->track(77);
        QTRY_VERIFY(h.tracker->isPolling());
        // Added once polling has begun but before the first request is due, so the first poll can
        // already complete the id.
        h.server->state<StandinRealtimeStore>().thumbStatus.insert(77, QStringLiteral("done"));
        // The default QTRY limit of 5 s would leave little room after the 3 s wait on a slow
        // machine, hence the longer one.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000); // the first poll comes after 3 s
        QVERIFY(!h.server->requestsTo(QStringLiteral("/jobs/status")).isEmpty());
        QCOMPARE(h.server->requestsTo(QStringLiteral("/jobs/status")).first().query.queryItemValue("ids"),
                 QStringLiteral("77"));
    }
};

// The QTRY checks spin the event loop that sockets and timers depend on. This main supplies a core
// application for it without needing a display.
QTEST_GUILESS_MAIN(TestTrackerStandin)
#include "tst_processing_tracker_standin.moc"
