#include "app_entry.h"

#include "core/design/design_fonts.h"
#include "core/di/service_locator.h"
#include "core/error/error_filter.h"
#include "core/network/unfinished_downloads.h"
#include "core/platform/linux/allocator_tuning.h"
#include "core/platform/media_backend.h"
#include "core/platform/push_messaging.h"
#include "core/platform/window_manager.h"
#include "core/services/app_logger.h"
#include "data/sync/auto_sync/auto_sync_coordinator.h"
#include "domain/services/push_notification_service.h"
#include "presentation/geo_map/geo_map_marker_images.h"
#include "presentation/service_locator/injection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace Quillane {

namespace {
// Start-up steps that later subsystems contribute (the push service, the auto-sync coordinator) are
// looked up by these hooks so start-up need not know their types.
void startPushNotifications(ServiceLocator& locator);
void constructAutoSyncCoordinator(ServiceLocator& locator);
} // namespace

void configureEngine(QQmlApplicationEngine& engine) {
    // Scrolled-away pictures are handed back to the system rather than kept as heap holes.
    tuneAllocatorForPictures();
    Design::registerFonts();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(GeoMapMarkerImageProvider::kName, new GeoMapMarkerImageProvider);
}

QCoro::Task<void> startup(QQmlApplicationEngine& engine, const PlatformRegistry& platform, StartupOptions options) {
    // 1. The toolkit binding: the application object exists; the engine gets our module and style.
    configureEngine(engine);

    // 2-3. The libmpv back end, which is also the video player implementation on this platform.
    if (auto media = platform.get<IMediaBackend>())
        media->initialize();

    // 4. The error filter goes in front of the platform's handler.
    ErrorFilter::install();
    // Downloads an earlier run left unfinished (a crash, a kill) leave no hidden temporaries behind.
    UnfinishedDownloads::removeLeftovers();

    // 5. The window manager; the window is shown and focused once it exists.
    auto windowManager = platform.get<IWindowManager>();
    if (windowManager) {
        co_await windowManager->ensureInitialized();
        windowManager->waitUntilReadyToShow([windowManager]() -> QCoro::Task<void> {
            co_await windowManager->show();
            co_await windowManager->focus();
        });
    }

    // 6. Push messaging; this desktop has none, which only costs a console line.
    try {
        auto push = platform.get<IPushMessaging>();
        if (!push)
            throw std::runtime_error("no push-messaging service registered");
        co_await push->initialize();
    } catch (const std::exception& e) {
        qInfo().noquote() << QStringLiteral("Push messaging skipped, this desktop has no push-messaging service: ") +
                                 QString::fromUtf8(e.what());
    }

    // 7. The service locator, module by module.
    co_await initializeDependencies(sl(), platform);

    // 8-9. Services that start themselves.
    startPushNotifications(sl());
    constructAutoSyncCoordinator(sl());

    // 10. The root view.
    engine.load(options.rootView);
    if (windowManager && !engine.rootObjects().isEmpty()) {
        if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()))
            windowManager->attachWindow(window);
    }
}

namespace {
// A start-up that fails leaves no window behind: its message goes to the console and the process
// ends with a failure status. The exit is queued so that it also works before the event loop runs.
void endProcessAfterFailedStartup(const QString& message) {
    qCritical().noquote() << QStringLiteral("Start-up failed: ") + message;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

QCoro::Task<void> runStartup(QQmlApplicationEngine& engine, const PlatformRegistry& platform) {
    try {
        StartupOptions options;
        auto task = startup(engine, platform, options);
        co_await std::move(task);
    } catch (const std::exception& e) {
        endProcessAfterFailedStartup(QString::fromUtf8(e.what()));
    } catch (...) {
        endProcessAfterFailedStartup(QStringLiteral("unknown error"));
    }
}
} // namespace

void appMain(QQmlApplicationEngine& engine, const PlatformRegistry& platform) {
    // The task runs on by itself; runStartup reports its failure.
    auto task = runStartup(engine, platform);
    Q_UNUSED(task);
}

namespace {
void startPushNotifications(ServiceLocator& locator) {
    // Runs on by itself; it logs its own failures and never throws.
    locator.get<IPushNotificationService>()->initialize();
}
void constructAutoSyncCoordinator(ServiceLocator& locator) {
    // Only made: its construction starts no pass and no timer.
    (void)locator.get<IAutoSyncCoordinator>();
}
} // namespace

} // namespace Quillane
