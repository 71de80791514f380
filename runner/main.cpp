#include "app_entry.h"
#include "core/services/logging_rules.h"
#include "platform_services.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <clocale>

int main(int argc, char* argv[]) {
    // The video view renders through libmpv's OpenGL interface.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillane"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quillane"));
    // The window's application id: the desktop entry's name, so the desktop shows its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLANE_APP_ID));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUILLANE_RUNNER_VERSION));
    LoggingRules::applyDefaults();
    // Qt takes the locale from the environment; libmpv needs C number formatting.
    std::setlocale(LC_NUMERIC, "C");

    PlatformRegistry registry;
    registerPlatformServices(registry);

    QQmlApplicationEngine engine;
    Quillane::appMain(engine, registry);
    return app.exec();
}
