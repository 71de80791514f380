/*
 * Declares a window manager that does not own its window: it holds a guarded pointer which turns
 * null when the window is destroyed. From then on commands do nothing again, and new ready
 * callbacks wait for the next attachWindow().
 */
#pragma once

#include "core/platform/window_manager.h"

#include <QPointer>
#include <QWindow>
#include <vector>

// Window manager over the QWindow of the main QML window.
class QuickWindowManager : public IWindowManager {
    Q_OBJECT
public:
    using IWindowManager::IWindowManager;
    QCoro::Task<void> ensureInitialized() override;
    void waitUntilReadyToShow(std::function<QCoro::Task<void>()> callback) override;
    void attachWindow(QWindow* window) override;
    QWindow* window() const override { return m_window; }
    QCoro::Task<void> show() override;
    QCoro::Task<void> focus() override;
    void minimize() override;
    void maximize() override;
    void restore() override;
    bool isMaximized() const override;
    void close() override;
    void startDrag() override;
    void startResize(int edges) override;

private:
    QPointer<QWindow> m_window;
    // Filled only while there is no window; attachWindow() runs the entries in the order they were
    // added.
    std::vector<std::function<QCoro::Task<void>()>> m_readyCallbacks;
};
