// Notifications and the wake lock against fake freedesktop services on a private session bus:
// the program runs itself under dbus-run-session, so the developer's desktop is never touched.
#include "core/platform/linux/freedesktop_notifications.h"
#include "core/platform/linux/freedesktop_wake_lock.h"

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
    };
    QList<Seen> seen;
public slots:
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        seen.append({app, summary, body});
        return uint(seen.size());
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
