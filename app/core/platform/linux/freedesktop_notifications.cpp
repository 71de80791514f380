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
    if (!m_bus.isConnected()) {
        reportMissing(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    call << QCoreApplication::applicationName() << quint32(0) << QString() << title << body << QStringList()
         << QVariantMap() << qint32(kServerDecidesTimeout);
    // Asynchronous: the interface thread never waits for the desktop.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<quint32> reply = *w;
        if (reply.isError())
            reportMissing(reply.error().message());
        w->deleteLater();
    });
}

void FreedesktopNotifications::reportMissing(const QString& why) {
    if (m_reportedMissing)
        return;
    m_reportedMissing = true;
    qCWarning(lcNotifications).noquote() << "desktop notifications are not available:" << why;
}
