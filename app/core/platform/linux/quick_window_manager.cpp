/*
 * Carries out window commands on a QWindow that is attached later. Until attachWindow() is called,
 * commands do nothing and ready callbacks are queued; attaching runs the queue, and later
 * callbacks run at once.
 */
#include "core/platform/linux/quick_window_manager.h"

QCoro::Task<void> QuickWindowManager::ensureInitialized() { co_return; }

void QuickWindowManager::waitUntilReadyToShow(std::function<QCoro::Task<void>()> callback) {
    if (m_window) {
        callback();
        return;
    }
    m_readyCallbacks.push_back(std::move(callback));
}

void QuickWindowManager::attachWindow(QWindow* window) {
    m_window = window;
    // Relays every change of window state, minimizing included, so a receiver has to ask
    // isMaximized() for the actual answer.
    connect(window, &QWindow::windowStateChanged, this, &IWindowManager::maximizedChanged);
    // The queue is emptied before any callback runs, so a callback that reaches this object again
    // cannot disturb the loop. The window is already set, so callbacks may show it.
    auto callbacks = std::move(m_readyCallbacks);
    m_readyCallbacks.clear();
    for (auto& callback : callbacks)
        callback();
}

QCoro::Task<void> QuickWindowManager::show() {
    if (m_window)
        m_window->show();
    co_return;
}

QCoro::Task<void> QuickWindowManager::focus() {
    if (m_window) {
        m_window->raise();
        m_window->requestActivate();
    }
    co_return;
}

void QuickWindowManager::minimize() {
    if (m_window)
        m_window->showMinimized();
}

void QuickWindowManager::maximize() {
    if (m_window)
        m_window->showMaximized();
}

void QuickWindowManager::restore() {
    if (m_window)
        m_window->showNormal();
}

// Tests one flag among several, since a window can be maximized and minimized at the same time.
bool QuickWindowManager::isMaximized() const { return m_window && (m_window->windowStates() & Qt::WindowMaximized); }

void QuickWindowManager::close() {
    if (m_window)
        m_window->close();
}

void QuickWindowManager::startDrag() {
    if (m_window)
        m_window->startSystemMove();
}

void QuickWindowManager::startResize(int edges) {
    // The number is a sum of Qt::Edge flags: 10 is left (2) plus bottom (8), the lower left
    // corner.
    if (m_window)
        m_window->startSystemResize(Qt::Edges(edges));
}
