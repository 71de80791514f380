/*
 * Polls a condition while keeping events flowing.
 */
#include "event_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // Checked after the condition, so one that already holds succeeds even with a timeout of
        // 0.
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
