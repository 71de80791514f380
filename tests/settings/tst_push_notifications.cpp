// This device's push messages: the start, its registration with the stand-in, foreground notices
// and the routing of opened messages, through a push-messaging facade the test drives.
#include "async_test.h"
#include "fake_platform_services.h"
#include "test_api_client.h"

#include "core/platform/linux/unavailable_push_messaging.h"
#include "data/auth/auth_repository_impl.h"
#include "data/devices/device_repository_impl.h"
#include "data/services/push_notification_service_impl.h"
#include "standin_auth.h"
#include "standin_notifications.h"
#include "standin_server.h"

#include <QtTest>

namespace {
const QString kSite = QStringLiteral("https://site.quillane.test");

// Keeps the requested ids in call order and completes at once, so a test can compare the exact
// list, including that it is empty.
class RecordingDownloader : public IMemoryVideoAutoDownloader {
public:
    QList<int> asked;
    QCoro::Task<void> downloadReady(int memoryId) override {
        asked << memoryId;
        co_return;
    }
};

// Satisfies the session repository and its account guard, which both need a reset service, without
// touching any data.
class NoReset : public ILocalDataResetService {
public:
    QCoro::Task<void> wipeUserData() override { co_return; }
};

// The service's callbacks capture this harness by pointer, so it must stay where it was built and
// outlive their use. The service is the last member and therefore the first to be released here; a
// repository made by auth() also holds it and has to go before the harness does.
struct Harness : TestApiClient {
    std::shared_ptr<NoReset> reset = std::make_shared<NoReset>();
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<FakePushMessaging> push = std::make_shared<FakePushMessaging>();
    std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    std::shared_ptr<RecordingDownloader> downloader = std::make_shared<RecordingDownloader>();
    // Read by the callback on each call, not once at construction, so a test may switch it off
    // after the harness is built.
    bool downloaderRegistered = true;
    int archiveOpened = 0;
    qint64 accountId = 0;
    std::shared_ptr<PushNotificationServiceImpl> service;

    // Without an argument the service listens to the fake in push. With another facade that fake
    // stays unconnected, and driving it has no effect on the service.
    explicit Harness(std::shared_ptr<IPushMessaging> facade = nullptr) {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        // Creates the account but stores no session token: tests begin signed out and choose when
        // to call signIn() or go through auth().
        accountId = store().addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                       QStringLiteral("Secret#12")).id;
        const QUrl base = server->baseUrl();
        auto client = makeClient(base, InterceptorLogger([](QtMsgType, const QString&) {}));
        PushNotificationServiceImpl::Dependencies deps;
        deps.push = facade ? facade : push;
        deps.devices = std::make_shared<DeviceRepositoryImpl>(std::make_shared<DevicesApi>(client, base.toString()));
        deps.storage = tokens;
        deps.notifications = notifications;
        deps.urlOpener = opener;
        deps.logger = logger;
        // A null result tells the service that no downloader is available, which is a case of its
        // own and not the same as a downloader that fails.
        deps.memoryVideos = [this]() -> std::shared_ptr<IMemoryVideoAutoDownloader> {
            return downloaderRegistered ? downloader : nullptr;
        };
        deps.openArchiveExport = [this]() -> QCoro::Task<void> {
            ++archiveOpened;
            co_return;
        };
        deps.downloadSite = kSite;
        service = std::make_shared<PushNotificationServiceImpl>(std::move(deps));
    }
    StandinAuthStore& store() { return server->state<StandinAuthStore>(); }
    // The session repository as the App wires it, with this harness's push service.
    std::shared_ptr<AuthRepositoryImpl> auth() {
        const QUrl base = server->baseUrl();
        auto client = makeClient(base, InterceptorLogger([](QtMsgType, const QString&) {}));
        AuthRepositoryImpl::Dependencies deps;
        // The same storage the push service was given, so the session this repository writes is
        // the one the service looks at when it registers the device.
        deps.storage = tokens;
        deps.api = std::make_shared<AuthApi>(client, base.toString());
        deps.profile = nullptr;
        deps.appearance = appearance;
        deps.localData = reset;
        // The guard gets the same reset object as the repository and an empty list of callbacks.
        deps.accountGuard = std::make_shared<LocalAccountGuard>(prefs, reset, std::vector<std::function<void()>>{});
        deps.logger = logger;
        deps.expiry = notifier;
        // The very instance the test holds, so requests and log lines caused by signing in or out
        // show up in this harness.
        deps.push = service;
        return std::make_shared<AuthRepositoryImpl>(std::move(deps));
    }
    // Keeps the server's order of requests, repeats included, so that positions can be compared to
    // show which request came first.
    QStringList paths() const {
        QStringList result;
        for (const StandinRequest& request : server->requests())
            result << request.path;
        return result;
    }
    // Puts an issued token straight into storage. No sign-in request is sent and the session
    // repository is not involved, so this alone registers no device.
    void signIn() { await(tokens->setAuthToken(store().issueToken(accountId))); }
    qsizetype sent(const QString& path) const { return server->requestsTo(path).size(); }
    // Matches the start of a message, so callers can leave out the variable tail. Only the message
    // is trimmed, not the text searched for: a search text that ends in a space matches only if
    // something follows that space.
    bool logged(const QString& message) const {
        for (const LogEntry& entry : logger->entries())
            if (entry.message.trimmed().startsWith(message))
                return true;
        return false;
    }
    // Searches anywhere in the message and also in the error text, because it serves to prove that
    // a token is absent from the log, where a prefix match would miss it.
    bool logHolds(const QString& text) const {
        for (const LogEntry& entry : logger->entries())
            if (entry.message.contains(text) || entry.error.contains(text))
                return true;
        return false;
    }
};

// A key given twice keeps its last value, since insert replaces the earlier one.
QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> entries) {
    QVariantMap result;
    for (const auto& [key, value] : entries)
        result.insert(key, value);
    return result;
}
} // namespace

class TestPushNotifications : public QObject {
    Q_OBJECT
private slots:
    // With a session the start asks for permission, listens, and registers the token once; a second
    // start does nothing. The token never reaches the logger's ring.
    void startRegistersOnceWithASession() {
        Harness h;
        // Both tokens in this test begin with tok-secret, so the single search at the end covers
        // the first one and the refreshed one.
        h.push->currentToken = QStringLiteral("tok-secret-77");
        h.signIn();
        await(h.service->initialize());
        await(h.service->initialize());
        // Compared after both starts: the exact list fixes the order, with permission first and
        // the token last, and shows that the second start made no further call to the facade.
        QCOMPARE(h.push->calls, (QStringList{QStringLiteral("permission"), QStringLiteral("foreground options"),
                                             QStringLiteral("launching message"), QStringLiteral("token")}));
        QCOMPARE(h.push->tokenListeners.size(), 1);
        QCOMPARE(h.push->foregroundListeners.size(), 1);
        QCOMPARE(h.push->openedListeners.size(), 1);
        const auto registered = h.server->requestsTo(QStringLiteral("/devices/register"));
        QCOMPARE(registered.size(), 1);
        QCOMPARE(registered.first().object(), (QJsonObject{{QStringLiteral("token"), QStringLiteral("tok-secret-77")},
                                                           {QStringLiteral("platform"), QStringLiteral("ios")}}));
        QVERIFY(h.logged(QStringLiteral("Push permission: authorized")));
        QVERIFY(h.logged(QStringLiteral("devices/register ok (ios)")));

        // A refreshed token is registered too, and stays out of the log as well.
        h.push->refreshToken(QStringLiteral("tok-secret-88"));
        // The refresh arrives through a listener and gives the test nothing to await, so the event
        // loop has to run until the second request is in.
        QTRY_COMPARE(h.sent(QStringLiteral("/devices/register")), 2);
        QVERIFY(h.logged(QStringLiteral("Push token refreshed")));
        QVERIFY(!h.logHolds(QStringLiteral("tok-secret")));
    }

    // No session at start: everything is set up but nothing is sent.
    void startWithoutSessionSendsNothing() {
        Harness h;
        await(h.service->initialize());
        // The listener is in place although there is no session, so signing in later needs no
        // second start, only the registration call below.
        QCOMPARE(h.push->foregroundListeners.size(), 1);
        QCOMPARE(h.sent(QStringLiteral("/devices/register")), 0);
        h.signIn();
        await(h.service->registerCurrentDevice());
        QCOMPARE(h.sent(QStringLiteral("/devices/register")), 1);
    }

    void anEmptyTokenSendsNeitherRequest() {
        Harness h;
        h.push->currentToken.clear();
        // Signed in on purpose: the empty token is then the only reason left for sending nothing.
        h.signIn();
        await(h.service->registerCurrentDevice());
        await(h.service->unregisterCurrentDevice());
        QCOMPARE(h.sent(QStringLiteral("/devices/register")), 0);
        QCOMPARE(h.sent(QStringLiteral("/devices/unregister")), 0);
        QVERIFY(h.logged(QStringLiteral("Push getToken returned null/empty")));
    }

    // This desktop: the start stops at the permission request, no request ever leaves, nothing throws.
    void withoutAPushServiceNothingIsSent() {
        auto unavailable = std::make_shared<UnavailablePushMessaging>();
        Harness h(unavailable);
        // With a session present, the missing push service is what holds the requests back, not a
        // missing sign-in.
        h.signIn();
        await(h.service->initialize());
        await(h.service->registerCurrentDevice());
        await(h.service->unregisterCurrentDevice());
        QCOMPARE(h.sent(QStringLiteral("/devices/register")), 0);
        QCOMPARE(h.sent(QStringLiteral("/devices/unregister")), 0);
        // One line for each of the three calls above, in the same order: the start, the
        // registration and the withdrawal each catch their own failure and log it.
        for (const QString& line : {QStringLiteral("Push notifications init failed"),
                                    QStringLiteral("Push token fetch failed"), QStringLiteral("Push unregister failed")})
            QVERIFY2(h.logged(line), qPrintable(line));
        // That line reports the answer to the permission request, and here the request failed
        // before there was one.
        QVERIFY(!h.logged(QStringLiteral("Push permission")));
    }

    // A server refusal is logged, never passed on.
    void aRefusedRegistrationIsLogged() {
        Harness h;
        h.signIn();
        h.server->setFault(QStringLiteral("/devices/register"), StandinFault{.status = 500});
        await(h.service->registerCurrentDevice());
        // The trailing space makes this match only when a reason follows the colon.
        QVERIFY(h.logged(QStringLiteral("devices/register failed: ")));
    }

    // Foreground messages with a visible part become a notice under the part's identifier, with the
    // data as payload; the same title and body again reuse the identifier. Others are only logged.
    void foregroundMessagesAreShown() {
        Harness h;
        await(h.service->initialize());
        const PushMessage shown{map({{QStringLiteral("type"), QStringLiteral("memory_video_ready")}}),
                                PushNotificationPart{QStringLiteral("Your video"), QStringLiteral("is ready")}};
        // Delivery is not awaited and the checks below do not wait either, so the notices must
        // have been made by the time deliverForeground returns.
        h.push->deliverForeground(shown);
        h.push->deliverForeground(shown);
        h.push->deliverForeground(PushMessage{map({{QStringLiteral("type"), QStringLiteral("x")}}), std::nullopt});
        // Three messages, two notices: the third has no visible part. The repeated message is
        // shown again instead of being dropped, but under the same identifier.
        QCOMPARE(h.notifications->identified.size(), 2);
        const auto& first = h.notifications->identified.first();
        QCOMPARE(first.title, QStringLiteral("Your video"));
        QCOMPARE(first.body, QStringLiteral("is ready"));
        // The payload is the message's data as compact JSON, without the title or body.
        QCOMPARE(first.payload, QStringLiteral(R"({"type":"memory_video_ready"})"));
        QCOMPARE(h.notifications->identified.last().id, first.id);
        QVERIFY(h.logged(QStringLiteral("Push received (foreground): title=null data={\"type\":\"x\"}")));
        // Only a tap routes: a shown message starts nothing.
        QVERIFY(h.downloader->asked.isEmpty());
    }

    // Opened and launching messages are routed.
    void openedAndLaunchingMessagesAreRouted() {
        Harness h;
        // Has to be set before the start, because initialize() is what asks the facade for the
        // launching message.
        h.push->launching = PushMessage{map({{QStringLiteral("type"), QStringLiteral("archive_export_ready")}}), std::nullopt};
        await(h.service->initialize());
        // No waiting is needed: awaiting the start covers the routing of the launching message.
        QCOMPARE(h.archiveOpened, 1);
        h.push->deliverOpened(PushMessage{
            map({{QStringLiteral("type"), QStringLiteral("memory_video_ready")}, {QStringLiteral("memory_id"), 9}}),
            std::nullopt});
        // An opened message comes through a listener, so its routing is waited for by polling,
        // unlike the launching one.
        QTRY_COMPARE(h.downloader->asked, QList<int>{9});
        QVERIFY(h.logged(QStringLiteral("Push launched app: data=")));
        QVERIFY(h.logged(QStringLiteral("Push opened app: data=")));
    }

    // A sign-in registers the device; a sign-out withdraws it before the session ends on the server.
    void signInRegistersAndSignOutWithdrawsFirst() {
        Harness h;
        // The service is never initialized in this test, so the registration can only come from
        // the sign-in.
        auto auth = h.auth();
        QVERIFY(await(auth->signin({QStringLiteral("ana@example.com"), QStringLiteral("Secret#12")})).value());
        // Polled so that the test does not depend on the registration having reached the server by
        // the time signin() completes.
        QTRY_COMPARE(h.sent(QStringLiteral("/devices/register")), 1);
        QCOMPARE(h.server->requestsTo(QStringLiteral("/devices/register")).first().object(),
                 (QJsonObject{{QStringLiteral("token"), QStringLiteral("push-token-1")},
                              {QStringLiteral("platform"), QStringLiteral("ios")}}));
        QVERIFY(await(auth->logout()).ok());
        const QStringList order = h.paths();
        // Needed before the comparison below: indexOf gives -1 for a missing path, and -1 would
        // count as earlier than the logout.
        QVERIFY(order.contains(QStringLiteral("/devices/unregister")));
        QVERIFY(order.indexOf(QStringLiteral("/devices/unregister")) < order.indexOf(QStringLiteral("/auth/logout")));
        // The server forgot the token as well, so the withdrawal was accepted and not merely sent.
        QVERIFY(h.server->state<StandinNotificationsStore>().of(h.accountId).tokens.isEmpty());
    }

    // Without a push service: no device request, and sign-in and sign-out both complete.
    void signInAndOutWithoutAPushService() {
        auto unavailable = std::make_shared<UnavailablePushMessaging>();
        Harness h(unavailable);
        auto auth = h.auth();
        QVERIFY(await(auth->signin({QStringLiteral("ana@example.com"), QStringLiteral("Secret#12")})).value());
        QVERIFY(await(auth->logout()).ok());
        QVERIFY(!await(auth->isLoggedIn()).ok());
        QCOMPARE(h.sent(QStringLiteral("/devices/register")), 0);
        QCOMPARE(h.sent(QStringLiteral("/devices/unregister")), 0);
        // The failed withdrawal neither stops the logout request nor causes a second one.
        QCOMPARE(h.sent(QStringLiteral("/auth/logout")), 1);
        QVERIFY(h.logged(QStringLiteral("Push token fetch failed")));
        QVERIFY(h.logged(QStringLiteral("Push unregister failed")));
    }

    // An empty opened means that no address may be opened. An empty warning means only that the
    // log is not checked for that row.
    void routing_data() {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QList<int>>("downloaded");
        QTest::addColumn<QString>("warning");
        const QString video = QStringLiteral("memory_video_ready");
        const QString update = QStringLiteral("app_update_available");
        const QString badId = QStringLiteral("memory_video_ready push without a valid memory_id");
        // An invalid QVariant leaves memory_id out altogether, which is how the absent row differs
        // from one with an unreadable value.
        auto videoWith = [&](const QVariant& id) {
            QVariantMap d = map({{QStringLiteral("type"), video}});
            if (id.isValid())
                d.insert(QStringLiteral("memory_id"), id);
            return d;
        };
        // The id may come as a number or as text: 42 and "42" both ask for video 42. It has to be
        // a positive integer, so 0, -3, abc and a missing id start no download and log the
        // warning.
        QTest::newRow("memory id 42") << videoWith(42) << QString() << QList<int>{42} << QString();
        QTest::newRow("memory id \"42\"") << videoWith(QStringLiteral("42")) << QString() << QList<int>{42} << QString();
        QTest::newRow("memory id 0") << videoWith(QStringLiteral("0")) << QString() << QList<int>{} << badId;
        QTest::newRow("memory id -3") << videoWith(QStringLiteral("-3")) << QString() << QList<int>{} << badId;
        QTest::newRow("memory id abc") << videoWith(QStringLiteral("abc")) << QString() << QList<int>{} << badId;
        QTest::newRow("memory id absent") << videoWith(QVariant()) << QString() << QList<int>{} << badId;
        // Three spaces count as no store_url, so url is used, and its surrounding spaces are
        // removed before it is opened.
        QTest::newRow("blank store_url, a url")
            << map({{QStringLiteral("type"), update}, {QStringLiteral("store_url"), QStringLiteral("   ")},
                    {QStringLiteral("url"), QStringLiteral(" https://get.example.test/app ")}})
            << QStringLiteral("https://get.example.test/app") << QList<int>{} << QString();
        // When both are usable store_url wins, and plain http is accepted as a web address.
        QTest::newRow("store_url first")
            << map({{QStringLiteral("type"), update}, {QStringLiteral("store_url"), QStringLiteral("http://store.test/q")},
                    {QStringLiteral("url"), QStringLiteral("https://get.example.test/app")}})
            << QStringLiteral("http://store.test/q") << QList<int>{} << QString();
        QTest::newRow("both empty") << map({{QStringLiteral("type"), update}}) << kSite << QList<int>{} << QString();
        // An address from outside that is not a web address is never handed to the desktop.
        QTest::newRow("file: store_url")
            << map({{QStringLiteral("type"), update}, {QStringLiteral("store_url"), QStringLiteral("file:///etc/passwd")}})
            << kSite << QList<int>{} << QString();
        QTest::newRow("custom scheme url")
            << map({{QStringLiteral("type"), update}, {QStringLiteral("url"), QStringLiteral("javascript:alert(1)")}})
            << kSite << QList<int>{} << QString();
        // A type the service does not know does nothing at all; in particular it does not fall
        // back to the download site.
        QTest::newRow("unknown type") << map({{QStringLiteral("type"), QStringLiteral("party")}}) << QString()
                                      << QList<int>{} << QString();
    }
    void routing() {
        QFETCH(QVariantMap, data);
        QFETCH(QString, opened);
        QFETCH(QList<int>, downloaded);
        QFETCH(QString, warning);
        Harness h;
        // Calls the router directly, without a start or a session, so neither is a condition for
        // routing.
        await(h.service->route(data));
        QCOMPARE(h.opener->opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
        // Unsuitable addresses must be dropped by the service itself; none may get as far as the
        // opener and be refused there.
        QVERIFY(h.opener->refused.isEmpty());
        QCOMPARE(h.downloader->asked, downloaded);
        QCOMPARE(h.archiveOpened, 0);
        if (!warning.isEmpty())
            QVERIFY(h.logged(warning));
    }

    void aVideoWithoutDownloaderIsLogged() {
        Harness h;
        h.downloaderRegistered = false;
        // The id 5 is valid, so the warning must come from the missing downloader and not from the
        // check of the id.
        await(h.service->route(map({{QStringLiteral("type"), QStringLiteral("memory_video_ready")},
                                    {QStringLiteral("memory_id"), 5}})));
        QVERIFY(h.logged(QStringLiteral("memory_video_ready push with no memory video downloader")));
    }
};

QTEST_MAIN(TestPushNotifications)
#include "tst_push_notifications.moc"
