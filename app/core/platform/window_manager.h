#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>

class QWindow;

// The desktop window manager of the main window.
class IWindowManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<void> ensureInitialized() = 0;
    // Calls back once the main window exists and can be shown.
    virtual void waitUntilReadyToShow(std::function<QCoro::Task<void>()> callback) = 0;
    virtual void attachWindow(QWindow* window) = 0;
    virtual QWindow* window() const = 0;
    virtual QCoro::Task<void> show() = 0;
    virtual QCoro::Task<void> focus() = 0;
    virtual void minimize() = 0;
    virtual void maximize() = 0;
    virtual void restore() = 0;
    virtual bool isMaximized() const = 0;
    virtual void close() = 0;
    virtual void startDrag() = 0;
    // edges: Qt::Edges as int
    virtual void startResize(int edges) = 0;
signals:
    void maximizedChanged();
};
