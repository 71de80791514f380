/*
 * Keeps timers in a map by handle, each with its due time on a shared fake clock. Nothing fires by
 * itself: advance() moves the clock from one due time to the next and runs the callbacks on the
 * caller's stack.
 */
#pragma once

#include "fakes.h"

#include "core/services/timer_scheduler.h"

#include <map>

// Timers on a virtual clock: advance() fires, in time order, every timer that falls due.
class FakeTimerScheduler : public ITimerScheduler {
public:
    explicit FakeTimerScheduler(std::shared_ptr<FakeClock> clock) : m_clock(std::move(clock)) {}

    Handle singleShot(qint64 delayMs, std::function<void()> callback) override {
        return add(delayMs, 0, std::move(callback));
    }
    Handle periodic(qint64 periodMs, std::function<void()> callback) override {
        return add(periodMs, periodMs, std::move(callback));
    }
    void cancel(Handle handle) override { m_timers.erase(handle); }
    bool isActive(Handle handle) const override { return m_timers.count(handle) > 0; }

    // Moves the clock forward, firing timers as their time comes.
    void advance(qint64 ms) {
        const qint64 end = m_clock->now + ms;
        while (true) {
            Handle due = 0;
            // One past the end, so a timer due exactly at the end still qualifies.
            qint64 dueAt = end + 1;
            for (const auto& [handle, timer] : m_timers) {
                // The strict comparison lets the lowest handle win a tie, so timers due together
                // fire in the order they were added.
                if (timer.at <= end && timer.at < dueAt) {
                    due = handle;
                    dueAt = timer.at;
                }
            }
            if (!due)
                break;
            m_clock->now = dueAt;
            // A copy, because the callback may cancel this timer or add others. The map is brought
            // up to date before the call, so a one-shot is already inactive inside its own
            // callback. With a period of 100, advance(250) from 0 fires at 100 and 200 and leaves
            // the next at 300.
            auto timer = m_timers[due];
            if (timer.period > 0)
                m_timers[due].at = dueAt + timer.period;
            else
                m_timers.erase(due);
            timer.callback();
        }
        m_clock->now = end;
    }
    // The delay after which a live timer fires next, from now.
    std::optional<qint64> delayOf(Handle handle) const {
        auto it = m_timers.find(handle);
        if (it == m_timers.end())
            return std::nullopt;
        return it->second.at - m_clock->now;
    }
    int activeCount() const { return int(m_timers.size()); }

private:
    struct Timer {
        qint64 at = 0;
        qint64 period = 0;
        std::function<void()> callback;
    };
    Handle add(qint64 delay, qint64 period, std::function<void()> callback) {
        const Handle handle = m_next++;
        m_timers[handle] = Timer{m_clock->now + delay, period, std::move(callback)};
        return handle;
    }
    std::shared_ptr<FakeClock> m_clock;
    std::map<Handle, Timer> m_timers;
    // Starts at 1 because advance() uses 0 for "nothing due".
    Handle m_next = 1;
};
