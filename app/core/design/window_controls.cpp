/*
 * Forwards title bar actions from QML to the platform's window manager and relays its maximised
 * state back. The manager is fixed at construction, either passed in or taken from the locator. It
 * may be null, so each operation checks it first.
 */
#include "core/design/window_controls.h"

#include "core/di/service_locator.h"
#include "core/platform/window_manager.h"

namespace {
// The design system's controls also run in QML harnesses that fill no locator; there the title bar
// has nothing to move.
std::shared_ptr<IWindowManager> locatedManager() {
    // Asking first matters because get throws for a type that is not registered.
    if (sl().isRegistered<IWindowManager>())
        return sl().get<IWindowManager>();
    return {};
}
} // namespace

WindowControls::WindowControls(QObject* parent)
    : WindowControls(locatedManager(), parent) {}

WindowControls::WindowControls(std::shared_ptr<IWindowManager> manager, QObject* parent)
    : QObject(parent)
    , m_manager(std::move(manager)) {
    if (m_manager)
        connect(m_manager.get(), &IWindowManager::maximizedChanged, this, &WindowControls::maximizedChanged);
}

bool WindowControls::maximized() const {
    return m_manager && m_manager->isMaximized();
}

void WindowControls::startDrag() {
    if (m_manager)
        m_manager->startDrag();
}

void WindowControls::startResize(int edges) {
    // Zero means no edge was grabbed, so no resize starts.
    if (m_manager && edges != 0)
        m_manager->startResize(edges);
}

void WindowControls::minimize() {
    if (m_manager)
        m_manager->minimize();
}

void WindowControls::toggleMaximize() {
    if (!m_manager)
        return;
    // The state is asked from the manager at each call, not cached, so it also reflects changes
    // made outside this title bar.
    if (m_manager->isMaximized())
        m_manager->restore();
    else
        m_manager->maximize();
}

void WindowControls::close() {
    if (m_manager)
        m_manager->close();
}
