#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class IWindowManager;

// The window operations of the custom title bar, through the platform's window manager (from the
// service locator; without one every call does nothing).
class WindowControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool maximized READ maximized NOTIFY maximizedChanged)
    Q_PROPERTY(bool available READ available CONSTANT)
public:
    explicit WindowControls(QObject* parent = nullptr);
    WindowControls(std::shared_ptr<IWindowManager> manager, QObject* parent = nullptr);

    bool maximized() const;
    bool available() const { return m_manager != nullptr; }

    Q_INVOKABLE void startDrag();
    // edges: Qt::Edges as int
    Q_INVOKABLE void startResize(int edges);
    Q_INVOKABLE void minimize();
    // Restores a maximised window, maximises any other.
    Q_INVOKABLE void toggleMaximize();
    Q_INVOKABLE void close();

signals:
    void maximizedChanged();

private:
    std::shared_ptr<IWindowManager> m_manager;
};
