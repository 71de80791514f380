/*
 * Keeps the screen saver off while the returned hold lives. acquire sends Inhibit and returns at
 * once; the cookie arrives later in the Inhibition that the hold and the reply handler share.
 * UnInhibit goes out from whichever comes second, the end of the hold or the cookie.
 */
#include "core/platform/linux/freedesktop_wake_lock.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcWakeLock, "quillane.platform.wakelock")

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// The cookie of one inhibition. Shared with the pending Inhibit answer, so a hold released before the
// answer arrives still releases the inhibition once it does.
struct Inhibition {
    // Its own copy of the connection, so a hold can still send UnInhibit after the
    // FreedesktopWakeLock that made it is gone.
    QDBusConnection bus;
    std::optional<quint32> cookie;
    bool released = false;

    void release() {
        // Set before the cookie check: while no cookie is there, this flag is what makes the reply
        // handler call release again.
        released = true;
        if (!cookie)
            return;
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
        call << *cookie;
        bus.send(call);
        cookie.reset();
    }
};

class ScreenSaverHold : public IWakeLockHold {
public:
    explicit ScreenSaverHold(std::shared_ptr<Inhibition> inhibition)
        : m_inhibition(std::move(inhibition)) {}
    ~ScreenSaverHold() override { m_inhibition->release(); }

private:
    std::shared_ptr<Inhibition> m_inhibition;
};
} // namespace

FreedesktopWakeLock::FreedesktopWakeLock(QDBusConnection bus)
    : m_bus(std::move(bus)) {}

std::unique_ptr<IWakeLockHold> FreedesktopWakeLock::acquire(const QString& reason) {
    auto inhibition = std::make_shared<Inhibition>(Inhibition{m_bus, std::nullopt, false});
    // The caller gets a hold even without a bus; its cookie stays empty, so ending it sends
    // nothing.
    if (!m_bus.isConnected())
        return std::make_unique<ScreenSaverHold>(inhibition);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << reason;
    // The watcher has no parent and is the context of its own connection, so the answer is handled
    // even when the lock and the hold are gone; it deletes itself afterwards.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [inhibition](QDBusPendingCallWatcher* w) {
                         const QDBusPendingReply<quint32> reply = *w;
                         if (reply.isError()) {
                             qCInfo(lcWakeLock).noquote()
                                 << "the screen saver cannot be inhibited:" << reply.error().message();
                         } else {
                             inhibition->cookie = reply.value();
                             if (inhibition->released)
                                 inhibition->release();
                         }
                         w->deleteLater();
                     });
    return std::make_unique<ScreenSaverHold>(inhibition);
}
