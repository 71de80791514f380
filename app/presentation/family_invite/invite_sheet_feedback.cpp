/*
 * Shows a text for a fixed time with a single timer, whose handle is 0 when none is pending.
 * show() starts or restarts it; the timer or stop() hides the text.
 */
#include "presentation/family_invite/invite_sheet_feedback.h"

#include "core/di/service_locator.h"

#include <QPointer>

InviteSheetFeedback::InviteSheetFeedback(std::shared_ptr<ITimerScheduler> timers, QObject* parent)
    : QObject(parent)
    , m_timers(std::move(timers)) {}

InviteSheetFeedback::InviteSheetFeedback(QObject* parent)
    : InviteSheetFeedback(sl().get<ITimerScheduler>(), parent) {}

InviteSheetFeedback::~InviteSheetFeedback() {
    if (m_timer)
        m_timers->cancel(m_timer);
}

void InviteSheetFeedback::show(const QString& text) {
    if (text.isEmpty())
        return;
    // Without this, the earlier timer would hide the new text too soon.
    if (m_timer)
        m_timers->cancel(m_timer);
    m_text = text;
    m_showing = true;
    QPointer<InviteSheetFeedback> self(this);
    m_timer = m_timers->singleShot(kShownMs, [self] {
        if (!self)
            return;
        // Cleared because the timer has fired, so later calls do not cancel a spent handle.
        self->m_timer = 0;
        self->m_showing = false;
        emit self->changed();
    });
    emit changed();
}

void InviteSheetFeedback::stop() {
    if (m_timer)
        m_timers->cancel(m_timer);
    m_timer = 0;
    if (!m_showing)
        return;
    m_showing = false;
    emit changed();
}
