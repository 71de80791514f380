#include "app_entry.h"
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
    QGuiApplication::setApplicationVersion(QStringLiteral(QUILLANE_RUNNER_VERSION));
    // Qt takes the locale from the environment; libmpv needs C number formatting.
    std::setlocale(LC_NUMERIC, "C");

    PlatformRegistry registry;
    registerPlatformServices(registry);

    QQmlApplicationEngine engine;
    Quillane::appMain(engine, registry);
    return app.exec();
}
