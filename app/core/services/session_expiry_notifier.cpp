/*
 * Lets an expiry notice through only when no sign-out holds it back and the shared 3 s deadline,
 * renewed by notices, suppress() and release(), has passed.
 */
#include "core/services/session_expiry_notifier.h"

SessionExpiryNotifierImpl::SessionExpiryNotifierImpl(std::shared_ptr<IClock> clock, QObject* parent)
    : ISessionExpiryNotifier(parent), m_clock(std::move(clock)) {}

void SessionExpiryNotifierImpl::notifyExpired() {
    const qint64 now = m_clock->nowMs();
    if (m_holds > 0)
        return;
    if (m_suppressedUntil && now < *m_suppressedUntil)
        return;
    // Set before the signal, so a listener that reports another expiry at once is already held
    // back.
    m_suppressedUntil = now + kSuppressMs;
    emit expired();
}

void SessionExpiryNotifierImpl::suppress() {
    ++m_holds;
    m_suppressedUntil = m_clock->nowMs() + kSuppressMs;
}

void SessionExpiryNotifierImpl::release() {
    if (m_holds > 0)
        --m_holds;
    m_suppressedUntil = m_clock->nowMs() + kSuppressMs;
}
