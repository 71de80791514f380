// Registering this device's push token with the server and withdrawing it, against the stand-in.
#include "async_test.h"
#include "test_api_client.h"

#include "data/devices/device_repository_impl.h"
#include "standin_auth.h"
#include "standin_notifications.h"
#include "standin_server.h"

#include <QtTest>

class TestDevices : public QObject {
    Q_OBJECT
    struct Harness : TestApiClient {
        std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
        std::shared_ptr<DeviceRepositoryImpl> devices;
        qint64 accountId = 0;
        Harness() {
            registerAllStandinRoutes(*server);
            if (!server->start(0))
                qFatal("stand-in did not start");
            auto& auth = server->state<StandinAuthStore>();
            accountId = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"), QStringLiteral("Secret#12")).id;
            // The session token goes into storage before the first request is made, so the tests
            // start signed in.
            await(tokens->setAuthToken(auth.issueToken(accountId)));
            const QUrl base = server->baseUrl();
            auto client = makeClient(base, InterceptorLogger([](QtMsgType, const QString&) {}));
            devices = std::make_shared<DeviceRepositoryImpl>(std::make_shared<DevicesApi>(client, base.toString()));
        }
        StandinNotificationsStore::Account& mine() { return server->state<StandinNotificationsStore>().of(accountId); }
    };

private slots:
    void registerAndWithdraw() {
        Harness h;
        QVERIFY(await(h.devices->registerDevice(DevicePlatform::ios, QStringLiteral("tok-1"))).ok());
        const auto sent = h.server->requestsTo(QStringLiteral("/devices/register"));
        QCOMPARE(sent.size(), 1);
        // Compares the whole object, so an extra field would fail as well as a missing one.
        QCOMPARE(sent.first().object(),
                 (QJsonObject{{QStringLiteral("token"), QStringLiteral("tok-1")}, {QStringLiteral("platform"), QStringLiteral("ios")}}));
        QVERIFY(h.mine().tokens.contains(QStringLiteral("tok-1")));
        QVERIFY(await(h.devices->unregisterDevice(QStringLiteral("tok-1"))).ok());
        QCOMPARE(h.server->requestsTo(QStringLiteral("/devices/unregister")).first().object(),
                 (QJsonObject{{QStringLiteral("token"), QStringLiteral("tok-1")}}));
        QVERIFY(h.mine().tokens.isEmpty());
    }

    // A refusal comes back as a failure, never as success.
    void aRefusalIsAFailure() {
        Harness h;
        // The empty token is not stopped on the device: the 422 is the server's status, carried
        // back in the failure.
        const Result<void> empty = await(h.devices->registerDevice(DevicePlatform::ios, QString()));
        QVERIFY(!empty.ok());
        QCOMPARE(empty.failure().statusCode, std::optional<int>(422));
        // The fault answers for the path itself, so it does not matter that tok-1 was never
        // registered in this harness.
        h.server->setFault(QStringLiteral("/devices/unregister"), StandinFault{.status = 500});
        QVERIFY(!await(h.devices->unregisterDevice(QStringLiteral("tok-1"))).ok());
    }
};

QTEST_MAIN(TestDevices)
#include "tst_devices.moc"
