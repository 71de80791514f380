#pragma once

#include <QObject>

// Asks every memories feed on screen to read itself again (the server reported a memory as stale).
// One per process; its signal is the event.
class MemoryFeedRefreshBus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void requestRefresh() { emit refreshRequested(); }

signals:
    void refreshRequested();
};
