#pragma once

#include <QObject>

// Tells when the application returns to the foreground: it becomes active again after it was active
// and then was not (another window took the focus, it was hidden or minimised). The first activation
// at start-up is no return. Follows the application's state; tests report states themselves.
class AppLifecycleSource : public QObject {
    Q_OBJECT
public:
    // Follows QGuiApplication::applicationStateChanged when an application object exists.
    explicit AppLifecycleSource(QObject* parent = nullptr);

    // One state change of the application.
    void report(Qt::ApplicationState state);

signals:
    void resumed();

private:
    bool m_wasActive = false;
    bool m_active = false;
};
