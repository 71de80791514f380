#pragma once

#include "core/di/service_locator.h"
#include "core/services/app_logger.h"

#include <QDebug>

#include <memory>

// For objects the QML engine makes, where an exception must not travel through the engine: a row
// that fails to build is logged (through the application logger when that builds, else the console)
// as `context: reason` and answered as null, like a row that is not registered.
template <typename T> std::shared_ptr<T> resolveOrLog(ServiceLocator& locator, const QString& context) {
    try {
        return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
    } catch (const std::exception& e) {
        const QString message = context + QStringLiteral(": ") + QString::fromUtf8(e.what());
        try {
            if (locator.isRegistered<IAppLogger>()) {
                locator.get<IAppLogger>()->warning(message);
                return nullptr;
            }
        } catch (...) {
        }
        qWarning().noquote() << message;
        return nullptr;
    }
}
