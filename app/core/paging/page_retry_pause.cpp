/*
 * Spaces out retries of a failed page with a single timer whose pause doubles until a success
 * resets it.
 */
#include "core/paging/page_retry_pause.h"

#include <algorithm>

PageRetryPause::PageRetryPause(std::shared_ptr<ITimerScheduler> timers, std::function<void()> retry)
    : m_timers(std::move(timers))
    , m_retry(std::move(retry)) {}

PageRetryPause::~PageRetryPause() {
    if (m_timer && m_timers)
        m_timers->cancel(m_timer);
}

bool PageRetryPause::waiting() const {
    return m_timer != 0 && m_timers && m_timers->isActive(m_timer);
}

void PageRetryPause::failed() {
    if (!m_timers || waiting())
        return;
    const qint64 pause = m_nextMs;
    // Successive failures pause 2, 4, 8, 16 and then 30 seconds, as 32 is cut to the limit.
    m_nextMs = std::min(m_nextMs * 2, kLongestPauseMs);
    m_timer = m_timers->singleShot(pause, [this] {
        // Cleared before the retry, which may itself call failed or succeeded.
        m_timer = 0;
        if (m_retry)
            m_retry();
    });
}

void PageRetryPause::succeeded() {
    if (m_timer && m_timers)
        m_timers->cancel(m_timer);
    m_timer = 0;
    m_nextMs = kFirstPauseMs;
}
