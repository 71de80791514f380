#pragma once

#include "core/services/timer_scheduler.h"

#include <functional>
#include <memory>

// The pause before a paged list asks again for a page that failed: 2 s at first, doubling up to
// 30 s, back to 2 s once a page arrives. Without it a list that asks whenever its end is built asks
// in a loop, because the failure itself rebuilds the end.
class PageRetryPause {
public:
    static constexpr qint64 kFirstPauseMs = 2000;
    static constexpr qint64 kLongestPauseMs = 30000;

    // `retry` runs when a pause ends.
    PageRetryPause(std::shared_ptr<ITimerScheduler> timers, std::function<void()> retry);
    ~PageRetryPause();
    PageRetryPause(const PageRetryPause&) = delete;
    PageRetryPause& operator=(const PageRetryPause&) = delete;

    // A pause is running: no page should be asked for now.
    bool waiting() const;
    // A page failed: pause, then retry; the next pause is twice as long.
    void failed();
    // A page arrived: no pause, and the next failure pauses the shortest time again.
    void succeeded();
    qint64 nextPauseMs() const { return m_nextMs; }

private:
    std::shared_ptr<ITimerScheduler> m_timers;
    std::function<void()> m_retry;
    ITimerScheduler::Handle m_timer = 0;
    qint64 m_nextMs = kFirstPauseMs;
};
