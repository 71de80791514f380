#pragma once

#include "core/di/service_locator.h"
#include "core/services/app_logger.h"

#include <QDebug>

#include <memory>

// Logs a row that failed to build, for objects the QML engine makes: through the application logger
// when that builds, else the console.
inline void logResolveFailure(ServiceLocator& locator, const QString& message) {
    try {
        if (locator.isRegistered<IAppLogger>()) {
            locator.get<IAppLogger>()->warning(message);
            return;
        }
    } catch (...) {
    }
    qWarning().noquote() << message;
}

// For objects the QML engine makes, where an exception must not travel through the engine: a row
// that fails to build is logged as `context: reason` and answered as null, like a row that is not
// registered.
template <typename T> std::shared_ptr<T> resolveOrLog(ServiceLocator& locator, const QString& context) {
    try {
        return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
    } catch (const std::exception& e) {
        logResolveFailure(locator, context + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return nullptr;
    }
}
