#pragma once

#include "core/platform/platform_registry.h"

#include <QCoroTask>
#include <QUrl>

class QQmlApplicationEngine;

namespace Quillane {

struct StartupOptions {
    // The root view; tests may hand in their own.
    QUrl rootView = QUrl(QStringLiteral("qrc:/Quillane/presentation/app/MainApp.qml"));
};

// Prepares a QML engine for the "Quillane" module (style, import path, fonts) and the process for
// its pictures (the allocator hands freed ones back).
void configureEngine(QQmlApplicationEngine& engine);

// The start-up sequence. Ends once the root view has been handed to the engine.
QCoro::Task<void> startup(QQmlApplicationEngine& engine, const PlatformRegistry& platform, StartupOptions options = {});

// The one entry the runner calls: starts the start-up sequence on the interface thread and returns.
void appMain(QQmlApplicationEngine& engine, const PlatformRegistry& platform);

} // namespace Quillane
