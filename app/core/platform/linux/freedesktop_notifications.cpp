/*
 * Sends notices as Notify calls on the session bus and handles the answers later. Both show
 * overloads go through notify; the one with an identifier stores the daemon's id from the answer,
 * so that its next call replaces that notice. Without a bus, or on an error reply, the notice is
 * dropped and reportMissing logs the reason.
 */
#include "core/platform/linux/freedesktop_notifications.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcNotifications, "quillane.platform.notifications")

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kServerDecidesTimeout = -1;
} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus)
    : m_bus(std::move(bus)) {}

void FreedesktopNotifications::show(const QString& title, const QString& body) {
    notify(0, title, body, {});
}

void FreedesktopNotifications::show(int id, const QString& title, const QString& body, const QString& payload) {
    m_payloads.insert(id, payload);
    // The first show for identifier 7 sends 0; if the daemon answers 42, the next one for 7 sends
    // 42 and replaces that notice.
    notify(m_daemonIds.value(id, 0), title, body, [this, id](quint32 daemonId) { m_daemonIds.insert(id, daemonId); });
}

void FreedesktopNotifications::notify(quint32 replacesId, const QString& title, const QString& body,
                                      std::function<void(quint32)> onShown) {
    if (!m_bus.isConnected()) {
        reportMissing(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // Notify fixes the order and types of these arguments; the icon, actions and hints are sent
    // empty, and the timeout has to be a signed 32-bit value.
    call << QCoreApplication::applicationName() << replacesId << QString() << title << body << QStringList()
         << QVariantMap() << qint32(kServerDecidesTimeout);
    // Asynchronous: the interface thread never waits for the desktop.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onShown = std::move(onShown)](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<quint32> reply = *w;
                if (reply.isError())
                    reportMissing(reply.error().message());
                else if (onShown)
                    onShown(reply.value());
                w->deleteLater();
            });
}

void FreedesktopNotifications::reportMissing(const QString& why) {
    // Later failures stay silent, so a desktop without the service does not log a warning for each
    // notice.
    if (m_reportedMissing)
        return;
    m_reportedMissing = true;
    qCWarning(lcNotifications).noquote() << "desktop notifications are not available:" << why;
}
