// Notifications and the wake lock against fake freedesktop services on a private session bus:
// the program runs itself under dbus-run-session, so the developer's desktop is never touched.
#include "core/platform/linux/freedesktop_notifications.h"
#include "core/platform/linux/freedesktop_wake_lock.h"
#include "data/services/push_notification_service_impl.h"
#include "fake_platform_services.h"
#include "fakes.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSet>
#include <QtTest>

#include <cstdio>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {
const char* kNotifications = "org.freedesktop.Notifications";
const char* kScreenSaver = "org.freedesktop.ScreenSaver";

class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Seen {
        QString app;
        QString summary;
        QString body;
        uint replaces = 0;
    };
    QList<Seen> seen;
public slots:
    // Like a daemon: a notice replacing another keeps that one's id.
    uint Notify(const QString& app, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        seen.append({app, summary, body, replaces});
        return replaces ? replaces : uint(100 + seen.size());
    }
};

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QSet<uint> active;
    int inhibits = 0;
    QStringList reasons;
public slots:
    uint Inhibit(const QString&, const QString& reason) {
        reasons << reason;
        active.insert(uint(++inhibits));
        return uint(inhibits);
    }
    void UnInhibit(uint cookie) { active.remove(cookie); }
};

// The fake desktop: its own connection to the private bus, owning the two service names.
struct FakeDesktop {
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-desktop"));
    FakeNotificationService notifications;
    FakeScreenSaver screenSaver;

    FakeDesktop() {
        bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                           QDBusConnection::ExportAllSlots);
        bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                           QDBusConnection::ExportAllSlots);
    }
    ~FakeDesktop() {
        leave(kNotifications);
        leave(kScreenSaver);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-desktop"));
    }
    bool offer(const char* service) { return bus.registerService(QString::fromLatin1(service)); }
    void leave(const char* service) { bus.unregisterService(QString::fromLatin1(service)); }
};

int missingReports = 0;
QtMessageHandler previousHandler = nullptr;
void countReports(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("desktop notifications are not available")))
        ++missingReports;
    previousHandler(type, context, message);
}
} // namespace

class TestDesktopBusServices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        previousHandler = qInstallMessageHandler(countReports);
    }

    void notificationReachesTheService() {
        FakeDesktop desktop;
        QVERIFY(desktop.offer(kNotifications));
        FreedesktopNotifications notifications;
        notifications.show(QStringLiteral("Upload finished"), QStringLiteral("3 photos are backed up"));
        QTRY_COMPARE(desktop.notifications.seen.size(), 1);
        QCOMPARE(desktop.notifications.seen[0].app, QCoreApplication::applicationName());
        QCOMPARE(desktop.notifications.seen[0].summary, QStringLiteral("Upload finished"));
        QCOMPARE(desktop.notifications.seen[0].body, QStringLiteral("3 photos are backed up"));
        QVERIFY(!notifications.reportedMissing());
    }

    // A notice under an identifier already shown replaces the daemon's notice for it.
    void aNoticeWithTheSameIdentifierReplacesTheFirst() {
        FakeDesktop desktop;
        QVERIFY(desktop.offer(kNotifications));
        FreedesktopNotifications notifications;
        notifications.show(7, QStringLiteral("Export"), QStringLiteral("started"), QStringLiteral("{\"a\":1}"));
        QTRY_COMPARE(desktop.notifications.seen.size(), 1);
        QTest::qWait(50); // the daemon's answer (its id) comes back; no time is measured
        notifications.show(7, QStringLiteral("Export"), QStringLiteral("ready"), QStringLiteral("{\"a\":2}"));
        notifications.show(8, QStringLiteral("Other"), QString(), QString());
        QTRY_COMPARE(desktop.notifications.seen.size(), 3);
        QCOMPARE(desktop.notifications.seen[0].replaces, 0u);
        QCOMPARE(desktop.notifications.seen[1].replaces, 101u);
        QCOMPARE(desktop.notifications.seen[1].body, QStringLiteral("ready"));
        QCOMPARE(desktop.notifications.seen[2].replaces, 0u);
        QCOMPARE(notifications.payload(7), QStringLiteral("{\"a\":2}"));
    }

    // A foreground push message reaches the desktop through the push service; one without a
    // visible part does not.
    void aForegroundPushMessageReachesTheDesktop() {
        FakeDesktop desktop;
        QVERIFY(desktop.offer(kNotifications));
        auto push = std::make_shared<FakePushMessaging>();
        PushNotificationServiceImpl::Dependencies deps;
        deps.push = push;
        deps.storage = std::make_shared<LocalStorageService>(std::make_shared<FakeSecureStore>());
        deps.notifications = std::make_shared<FreedesktopNotifications>();
        deps.logger = std::make_shared<AppLoggerImpl>();
        auto service = std::make_shared<PushNotificationServiceImpl>(std::move(deps));
        service->initialize(); // no session: nothing is registered
        QCOMPARE(push->foregroundListeners.size(), 1);
        push->deliverForeground({QVariantMap{{QStringLiteral("type"), QStringLiteral("x")}}, std::nullopt});
        push->deliverForeground({QVariantMap{}, PushNotificationPart{QStringLiteral("Video"), QStringLiteral("ready")}});
        QTRY_COMPARE(desktop.notifications.seen.size(), 1);
        QCOMPARE(desktop.notifications.seen[0].summary, QStringLiteral("Video"));
        QCOMPARE(desktop.notifications.seen[0].body, QStringLiteral("ready"));
    }

    // Without a notification service the caller goes on; the desktop's lack is said once.
    void missingServiceIsReportedOnce() {
        FakeDesktop desktop; // owns no name
        FreedesktopNotifications notifications;
        missingReports = 0;
        notifications.show(QStringLiteral("one"), QString());
        QTRY_VERIFY(notifications.reportedMissing());
        notifications.show(QStringLiteral("two"), QString());
        notifications.show(QStringLiteral("three"), QString());
        QTest::qWait(200); // the answers of the later calls come back (no time is measured)
        QCOMPARE(missingReports, 1);
        QVERIFY(desktop.notifications.seen.isEmpty());
    }

    void wakeLockHeldWhileTheHoldLives() {
        FakeDesktop desktop;
        QVERIFY(desktop.offer(kScreenSaver));
        FreedesktopWakeLock lock;
        {
            auto hold = lock.acquire(QStringLiteral("Uploading photos"));
            QTRY_COMPARE(desktop.screenSaver.active.size(), 1);
            QCOMPARE(desktop.screenSaver.reasons, QStringList{QStringLiteral("Uploading photos")});
        }
        QTRY_VERIFY(desktop.screenSaver.active.isEmpty());
    }

    // Released on every way out: a failure thrown mid-work, and a hold dropped before the service
    // even answered.
    void wakeLockReleasedOnEveryExit() {
        FakeDesktop desktop;
        QVERIFY(desktop.offer(kScreenSaver));
        FreedesktopWakeLock lock;
        try {
            auto hold = lock.acquire(QStringLiteral("Downloading"));
            throw std::runtime_error("transfer failed");
        } catch (const std::runtime_error&) {
        }
        lock.acquire(QStringLiteral("Cancelled at once")).reset();
        QTRY_COMPARE(desktop.screenSaver.inhibits, 2);
        QTRY_VERIFY(desktop.screenSaver.active.isEmpty());
    }

    void wakeLockWithoutAServiceNeverFails() {
        FakeDesktop desktop; // owns no name
        FreedesktopWakeLock lock;
        auto hold = lock.acquire(QStringLiteral("Uploading photos"));
        QVERIFY(hold);
        QTest::qWait(100);
        hold.reset();
        QCOMPARE(desktop.screenSaver.inhibits, 0);
    }
};

// Runs the suite on a bus of its own: dbus-run-session starts one and ends it with the suite.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QUILLANE_PRIVATE_BUS")) {
        qputenv("QUILLANE_PRIVATE_BUS", "1");
        std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("dbus-run-session", args.data());
        std::perror("dbus-run-session");
        return 1;
    }
    QCoreApplication app(argc, argv);
    TestDesktopBusServices suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_desktop_bus_services.moc"
