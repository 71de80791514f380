// A program that starts the App the way the runner does, with one start-up step made to fail:
//   unknown-environment     the build environment reads as "staging"
//   failing-window-manager  the window manager cannot be initialised
// tst_startup_failure runs it and reads its console and exit status.
#include "app_entry.h"
#include "core/config/app_environment.h"
#include "test_platform.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <stdexcept>

namespace {
class FailingWindowManager : public QuickWindowManager {
public:
    QCoro::Task<void> ensureInitialized() override {
        throw std::runtime_error("window manager unavailable");
        co_return;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QString mode = app.arguments().value(1);
    TestPlatform platform;
    if (mode == QLatin1String("unknown-environment"))
        DeveloperOptions::overrideBuiltValueForTesting(QStringLiteral("staging"));
    else if (mode == QLatin1String("failing-window-manager"))
        platform.windowManager = std::make_shared<FailingWindowManager>();
    else
        return 2;
    const PlatformRegistry registry = platform.registry();
    QQmlApplicationEngine engine;
    Quillane::appMain(engine, registry);
    return app.exec();
}
