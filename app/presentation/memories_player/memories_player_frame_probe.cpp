#include "presentation/memories_player/memories_player_frame_probe.h"

#include <QQuickWindow>

MemoriesPlayerFrameProbe::MemoriesPlayerFrameProbe(QQuickItem* parent)
    : QQuickItem(parent) {}

void MemoriesPlayerFrameProbe::wait() {
    if (m_asked)
        return;
    m_asked = true;
    if (QQuickWindow* w = window())
        watch(w);
}

void MemoriesPlayerFrameProbe::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window && m_asked)
        watch(value.window);
}

void MemoriesPlayerFrameProbe::watch(QQuickWindow* window) {
    if (m_watching || m_done)
        return;
    m_watching = true;
    // Synchronising runs while the interface thread waits (on the render thread with the threaded
    // loop), so it sees the items as they are now; the swap of that frame is the one to wait for.
    connect(
        window, &QQuickWindow::afterSynchronizing, this,
        [this, window] {
            connect(window, &QQuickWindow::frameSwapped, this, &MemoriesPlayerFrameProbe::onSwapped,
                    static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    window->update();
}

void MemoriesPlayerFrameProbe::onSwapped() {
    if (m_done)
        return;
    m_done = true;
    emit drawn();
}
