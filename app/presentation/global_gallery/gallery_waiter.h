/*
 * Lets coroutines wait for one completion. release() sets the flag before it emits and wait()
 * tests the flag first, so a late caller returns at once instead of waiting for a signal that has
 * already passed.
 */
#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

#include <memory>

// One pending completion: released once; every awaiter then resumes.
class GalleryWaiter : public QObject {
    Q_OBJECT
public:
    bool isReleased() const { return m_released; }
    void release() {
        if (m_released)
            return;
        m_released = true;
        emit released();
    }

    static QCoro::Task<void> wait(std::shared_ptr<GalleryWaiter> waiter) {
        if (!waiter || waiter->isReleased())
            co_return;
        co_await qCoro(waiter.get(), &GalleryWaiter::released);
    }

signals:
    void released();

private:
    bool m_released = false;
};
