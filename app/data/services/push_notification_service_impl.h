#pragma once

#include "core/platform/local_notifications.h"
#include "core/platform/push_messaging.h"
#include "core/platform/url_opener.h"
#include "core/services/app_logger.h"
#include "core/services/local_storage_service.h"
#include "domain/devices/device_repository.h"
#include "domain/services/memory_video_auto_downloader.h"
#include "domain/services/push_notification_service.h"

#include <QVariantMap>

#include <functional>
#include <memory>

// One per process. Registers the device's push token while a session exists, shows messages that
// arrive in the foreground as desktop notifications and routes opened messages by their "type".
class PushNotificationServiceImpl : public IPushNotificationService,
                                    public std::enable_shared_from_this<PushNotificationServiceImpl> {
public:
    struct Dependencies {
        std::shared_ptr<IPushMessaging> push;
        std::shared_ptr<IDeviceRepository> devices;
        std::shared_ptr<ILocalStorageService> storage;
        std::shared_ptr<ILocalNotifications> notifications;
        std::shared_ptr<IUrlOpener> urlOpener;
        std::shared_ptr<IAppLogger> logger;
        // Looked up on each message: null while no downloader is registered.
        std::function<std::shared_ptr<IMemoryVideoAutoDownloader>()> memoryVideos;
        // Opens the archive export screen on top; does nothing before a navigator exists.
        std::function<QCoro::Task<void>()> openArchiveExport;
        // The site installers are offered from, without trailing slash.
        QString downloadSite;
    };

    explicit PushNotificationServiceImpl(Dependencies deps)
        : m_deps(std::move(deps)) {}

    QCoro::Task<void> initialize() override;
    QCoro::Task<void> registerCurrentDevice() override;
    QCoro::Task<void> unregisterCurrentDevice() override;

    // Acts on a message's data by its "type"; unknown types do nothing.
    QCoro::Task<void> route(QVariantMap data);
    // Shows a foreground message as a desktop notification; one without a visible part is not shown.
    void showForeground(const PushMessage& message);

    // The identifier a visible part is shown under: the same title and body replace each other.
    static int notificationId(const PushNotificationPart& part);
    // The address an update message points at: the first of "store_url" and "url" that is an http(s)
    // address, else the download site.
    static QUrl updateAddress(const QVariantMap& data, const QString& downloadSite);

private:
    QCoro::Task<void> initializeSteps();
    QCoro::Task<void> registerToken(QString token);
    QCoro::Task<void> openUpdatePage(QVariantMap data);
    QCoro::Task<void> downloadMemoryVideo(QVariantMap data);
    void logException(const std::exception_ptr& error, const QString& message) const;

    Dependencies m_deps;
    bool m_initialized = false;
};
