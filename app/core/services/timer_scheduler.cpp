/*
 * Runs callbacks on QTimer objects that callers know only by number. Both kinds of timer go
 * through start(), and the map holds a handle exactly as long as its timer is live, which is what
 * isActive() reports.
 */
#include "core/services/timer_scheduler.h"

#include <algorithm>
#include <limits>

ITimerScheduler::Handle QtTimerScheduler::singleShot(qint64 delayMs, std::function<void()> callback) {
    return start(delayMs, false, std::move(callback));
}

ITimerScheduler::Handle QtTimerScheduler::periodic(qint64 periodMs, std::function<void()> callback) {
    return start(periodMs, true, std::move(callback));
}

ITimerScheduler::Handle QtTimerScheduler::start(qint64 ms, bool repeat, std::function<void()> callback) {
    const Handle handle = m_next++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(!repeat);
    // QTimer takes an int, so a negative delay becomes 0 and a very long one stops at the int
    // maximum, about 24.8 days.
    timer->setInterval(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
    connect(timer, &QTimer::timeout, this, [this, handle, repeat, callback = std::move(callback)] {
        // Removed before the callback runs, so inside it isActive(handle) is false; deleteLater()
        // keeps the running lambda alive until it returns.
        if (!repeat)
            cancel(handle);
        callback();
    });
    m_timers[handle] = timer;
    timer->start();
    return handle;
}

void QtTimerScheduler::cancel(Handle handle) {
    auto it = m_timers.find(handle);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
}

bool QtTimerScheduler::isActive(Handle handle) const { return m_timers.count(handle) > 0; }

std::shared_ptr<ITimerScheduler> QtTimerScheduler::shared() {
    static auto scheduler = std::make_shared<QtTimerScheduler>();
    return scheduler;
}
