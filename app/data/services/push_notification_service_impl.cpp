/*
 * Connects the platform's push service to the app: it registers the device token with the server,
 * shows messages that arrive in the foreground and acts on opened ones. initialize() runs once and
 * attaches the callbacks before it looks for a launching message and registers the device. Opened
 * and launching messages both go through route(), which picks an action by the "type" entry. The
 * object must be owned by a shared_ptr, since its coroutines keep themselves alive with
 * shared_from_this().
 */
#include "data/services/push_notification_service_impl.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString dataText(const QVariantMap& data) {
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact));
}
} // namespace

QCoro::Task<void> PushNotificationServiceImpl::initialize() {
    // Set first: a second call while the first still runs does nothing.
    if (m_initialized)
        co_return;
    // Stays set when a step fails, so a later call does not try again.
    m_initialized = true;
    auto self = shared_from_this();
    try {
        co_await self->initializeSteps();
    } catch (...) {
        self->logException(std::current_exception(), QStringLiteral("Push notifications init failed"));
    }
}

// The permission answer is only logged; a refusal does not stop the steps after it, and the token
// is still registered.
QCoro::Task<void> PushNotificationServiceImpl::initializeSteps() {
    auto push = m_deps.push;
    const QString status = co_await push->requestPermission();
    m_deps.logger->info(QStringLiteral("Push permission: ") + status);

    co_await push->presentInForeground();

    // The callbacks stay with the push service, so they hold a weak pointer: a strong one would
    // tie this object's life to theirs.
    std::weak_ptr<PushNotificationServiceImpl> weak = weak_from_this();
    push->onTokenRefresh([weak](QString token) {
        if (auto self = weak.lock()) {
            self->m_deps.logger->info(QStringLiteral("Push token refreshed"));
            self->registerToken(std::move(token)); // runs on; logs its own outcome
        }
    });
    push->onForegroundMessage([weak](PushMessage message) {
        if (auto self = weak.lock()) {
            const QString title = message.notification ? message.notification->title : QStringLiteral("null");
            self->m_deps.logger->info(QStringLiteral("Push received (foreground): title=") + title +
                                      QStringLiteral(" data=") + dataText(message.data));
            self->showForeground(message);
        }
    });
    push->onMessageOpened([weak](PushMessage message) {
        if (auto self = weak.lock()) {
            self->m_deps.logger->info(QStringLiteral("Push opened app: data=") + dataText(message.data));
            self->route(message.data); // runs on
        }
    });

    // The message that started the app is fetched here and not through onMessageOpened. Its action
    // is not awaited, so a long download does not hold up the device registration.
    const std::optional<PushMessage> launching = co_await push->launchingMessage();
    if (launching) {
        m_deps.logger->info(QStringLiteral("Push launched app: data=") + dataText(launching->data));
        route(launching->data); // runs on
    }

    co_await registerCurrentDevice();
}

// A failed fetch or an empty token ends here with a log entry and nothing is sent.
QCoro::Task<void> PushNotificationServiceImpl::registerCurrentDevice() {
    auto self = shared_from_this();
    QString token;
    try {
        token = co_await self->m_deps.push->token();
    } catch (...) {
        self->logException(std::current_exception(), QStringLiteral("Push token fetch failed"));
        co_return;
    }
    if (token.isEmpty()) {
        self->m_deps.logger->warning(QStringLiteral("Push getToken returned null/empty"));
        co_return;
    }
    self->m_deps.logger->info(QStringLiteral("Push token obtained"));
    co_await self->registerToken(std::move(token));
}

QCoro::Task<void> PushNotificationServiceImpl::registerToken(QString token) {
    auto self = shared_from_this();
    auto storage = m_deps.storage;
    // The session is only tested for presence. Without one, the token is not sent to the server.
    const std::optional<QString> session = co_await storage->getAuthToken();
    if (!session || session->isEmpty())
        co_return; // registered after the next sign-in
    auto devices = self->m_deps.devices;
    const Result<void> sent = co_await devices->registerDevice(DevicePlatform::ios, std::move(token));
    if (sent.ok())
        self->m_deps.logger->info(QStringLiteral("devices/register ok (ios)"));
    else
        self->m_deps.logger->warning(QStringLiteral("devices/register failed: ") + sent.failure().message);
}

// Failures are logged and not passed on, so the caller can carry on regardless. With no token
// there is nothing to withdraw.
QCoro::Task<void> PushNotificationServiceImpl::unregisterCurrentDevice() {
    auto self = shared_from_this();
    try {
        auto push = self->m_deps.push;
        QString token = co_await push->token();
        if (token.isEmpty())
            co_return;
        auto devices = self->m_deps.devices;
        const Result<void> sent = co_await devices->unregisterDevice(std::move(token));
        if (!sent.ok())
            self->m_deps.logger->warning(QStringLiteral("devices/unregister failed: ") + sent.failure().message);
    } catch (...) {
        self->logException(std::current_exception(), QStringLiteral("Push unregister failed"));
    }
}

// A message with data alone shows nothing. The data travels along as JSON text with the
// notification.
void PushNotificationServiceImpl::showForeground(const PushMessage& message) {
    if (!message.notification || !m_deps.notifications)
        return;
    const PushNotificationPart& part = *message.notification;
    m_deps.notifications->show(notificationId(part), part.title, part.body, dataText(message.data));
}

// The same title and body give the same id within a run. The mask clears the top bit, so the int
// is never negative: low bits 0x80000005 become 5.
int PushNotificationServiceImpl::notificationId(const PushNotificationPart& part) {
    return int(qHashMulti(0, part.title, part.body) & 0x7fffffff);
}

// "store_url" comes before "url", and the download site is used when neither passes. An ftp
// "store_url" beside an https "url" therefore gives the latter.
QUrl PushNotificationServiceImpl::updateAddress(const QVariantMap& data, const QString& downloadSite) {
    // The addresses come from outside: anything but an http(s) address counts as none.
    for (const char* key : {"store_url", "url"}) {
        const QString text = data.value(QLatin1String(key)).toString().trimmed();
        const QUrl address(text, QUrl::StrictMode);
        if (!text.isEmpty() && IUrlOpener::isOpenable(address))
            return address;
    }
    return QUrl(downloadSite);
}

// Takes the data by value because the coroutine may outlive the message it came from. An unknown
// type does nothing.
QCoro::Task<void> PushNotificationServiceImpl::route(QVariantMap data) {
    auto self = shared_from_this();
    const QString type = data.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("app_update_available")) {
        co_await self->openUpdatePage(std::move(data));
    } else if (type == QLatin1String("memory_video_ready")) {
        co_await self->downloadMemoryVideo(std::move(data));
    } else if (type == QLatin1String("archive_export_ready")) {
        if (self->m_deps.openArchiveExport) {
            // A lambda's captures live in the function object, not in the coroutine it starts, so
            // this copy must last until the co_await is over.
            auto open = self->m_deps.openArchiveExport;
            co_await open();
        }
    }
}

QCoro::Task<void> PushNotificationServiceImpl::openUpdatePage(QVariantMap data) {
    try {
        const QUrl address = updateAddress(data, m_deps.downloadSite);
        // A missing opener and a refused address both throw, so they share one log entry with
        // other errors and none reaches route().
        if (!m_deps.urlOpener || !m_deps.urlOpener->open(address))
            throw std::runtime_error("the browser did not take " + address.toString().toStdString());
    } catch (...) {
        logException(std::current_exception(), QStringLiteral("Open app-update download page failed"));
    }
    co_return;
}

QCoro::Task<void> PushNotificationServiceImpl::downloadMemoryVideo(QVariantMap data) {
    auto self = shared_from_this();
    bool parsed = false;
    // Going through text accepts both a number and a string: 12 and "12" give 12, while "12a" or a
    // missing entry fails to parse.
    const int memoryId = data.value(QStringLiteral("memory_id")).toString().toInt(&parsed);
    if (!parsed || memoryId <= 0) {
        self->m_deps.logger->warning(QStringLiteral("memory_video_ready push without a valid memory_id"));
        co_return;
    }
    // The provider is called only when such a push is handled, so the downloader need not exist
    // before.
    auto downloader = self->m_deps.memoryVideos ? self->m_deps.memoryVideos() : nullptr;
    if (!downloader) {
        self->m_deps.logger->warning(QStringLiteral("memory_video_ready push with no memory video downloader"));
        co_return;
    }
    co_await downloader->downloadReady(memoryId);
}

void PushNotificationServiceImpl::logException(const std::exception_ptr& error, const QString& message) const {
    m_deps.logger->exception(describeException(error), QString(), message);
}
