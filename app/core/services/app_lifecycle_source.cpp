/*
 * Turns application state changes into a resumed() signal by remembering whether the application
 * is active and whether it ever was.
 */
#include "core/services/app_lifecycle_source.h"

#include <QGuiApplication>

AppLifecycleSource::AppLifecycleSource(QObject* parent)
    : QObject(parent) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        report(app->applicationState());
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppLifecycleSource::report);
    }
}

void AppLifecycleSource::report(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    // Worked out before both flags are overwritten: Active, Inactive, Active emits on the third
    // report, where m_active is false and m_wasActive true.
    const bool returned = active && !m_active && m_wasActive;
    m_active = active;
    m_wasActive = m_wasActive || active;
    if (returned)
        emit resumed();
}
