/*
 * Drives two one-shot timers from state changes and user input: one hides the navigation, the
 * other asks the state holder for the next file. States arrive through stateChanged, where the
 * last seen index and slideshow flag decide whether a timer starts again; moves go back through
 * navigateNext and navigatePrevious. Once stop() has set m_stopped, the entry points return early
 * and neither timer is armed again.
 */
#include "presentation/media_viewer/media_viewer_content_controller.h"

#include "presentation/media_viewer/media_viewer_bloc.h"

#include <cmath>

MediaViewerContentController::MediaViewerContentController(MediaViewerBloc* bloc,
                                                           std::shared_ptr<ITimerScheduler> timers,
                                                           QObject* parent)
    : QObject(parent)
    , m_bloc(bloc)
    , m_timers(std::move(timers)) {
    connect(bloc, &MediaViewerBloc::stateChanged, this, &MediaViewerContentController::onStateChanged);
    // The navigation starts visible, so its first hide has to be armed here.
    scheduleNavHide();
}

MediaViewerContentController::~MediaViewerContentController() {
    stop();
}

void MediaViewerContentController::stop() {
    m_stopped = true;
    m_timers->cancel(m_navHideTimer);
    m_timers->cancel(m_slideshowTimer);
    m_navHideTimer = m_slideshowTimer = 0;
}

bool MediaViewerContentController::isSlideshowArmed() const {
    return m_slideshowTimer && m_timers->isActive(m_slideshowTimer);
}

void MediaViewerContentController::restart() {
    if (m_stopped)
        return;
    // Taking over the present index and flag makes the next state compare with what is already on
    // screen.
    cancelSlideshow();
    m_lastIndex = m_bloc ? m_bloc->state().currentIndex : -1;
    m_lastSlideshowEnabled = m_bloc && m_bloc->state().isSlideshowEnabled;
    showNav();
}

void MediaViewerContentController::onStateChanged(const MediaViewerState&) {
    if (m_stopped || !m_bloc)
        return;
    const MediaViewerState& s = m_bloc->state();
    // A signal comes after every emitted state; comparing first keeps an unrelated change, such as
    // a loaded EXIF summary, from restarting the step.
    const bool indexChanged = s.currentIndex != m_lastIndex;
    if (indexChanged) {
        m_lastIndex = s.currentIndex;
        // Lets a video that is visited again move the slideshow on again.
        m_videoEndHandledAt = -1;
        showNav();
    }
    if (indexChanged || s.isSlideshowEnabled != m_lastSlideshowEnabled) {
        m_lastSlideshowEnabled = s.isSlideshowEnabled;
        resetSlideshowTimer();
    }
}

void MediaViewerContentController::showNav() {
    if (m_stopped)
        return;
    if (!m_navVisible) {
        m_navVisible = true;
        emit navVisibleChanged();
    }
    scheduleNavHide();
}

void MediaViewerContentController::scheduleNavHide() {
    // Time counts from the latest call: taps at 0 s and 2 s hide the navigation at 5 s.
    m_timers->cancel(m_navHideTimer);
    // The scheduler is shared and may outlive this object; the guarded pointer makes a late
    // callback do nothing.
    QPointer<MediaViewerContentController> self(this);
    m_navHideTimer = m_timers->singleShot(kNavHideMs, [self] {
        if (!self || self->m_stopped)
            return;
        self->m_navHideTimer = 0;
        if (self->m_navVisible) {
            self->m_navVisible = false;
            emit self->navVisibleChanged();
        }
    });
}

void MediaViewerContentController::cancelSlideshow() {
    m_timers->cancel(m_slideshowTimer);
    m_slideshowTimer = 0;
}

void MediaViewerContentController::resetSlideshowTimer() {
    cancelSlideshow();
    if (m_stopped || !m_bloc)
        return;
    const MediaViewerState& s = m_bloc->state();
    // isEmpty() must come before currentFile(), which needs a file. A video waits for videoEnded()
    // instead of the timer.
    if (!s.isSlideshowEnabled || s.isEmpty() || s.currentFile()->isVideo() || !s.hasNext())
        return;
    QPointer<MediaViewerContentController> self(this);
    m_slideshowTimer = m_timers->singleShot(kSlideshowStepMs, [self] {
        if (!self || self->m_stopped || !self->m_bloc)
            return;
        // Cleared before the move: a state emitted inside navigateNext() may store a new handle,
        // which clearing afterwards would lose.
        self->m_slideshowTimer = 0;
        self->m_bloc->navigateNext();
    });
}

void MediaViewerContentController::fling(double vx, double vy) {
    if (m_stopped || !m_bloc)
        return;
    cancelSlideshow();
    const MediaViewerState& s = m_bloc->state();
    // With vx = -400 and vy = 100 the viewer moves to the next file; with vy = 500 it stays.
    const bool horizontal = std::abs(vx) > std::abs(vy);
    if (horizontal && vx < -kFlingVelocity && s.hasNext()) {
        m_bloc->navigateNext();
        return;
    }
    if (horizontal && vx > kFlingVelocity && s.hasPrevious()) {
        m_bloc->navigatePrevious();
        return;
    }
    // No move happened, so the step cancelled above gets a full new wait.
    resetSlideshowTimer();
}

void MediaViewerContentController::previous() {
    if (m_stopped || !m_bloc)
        return;
    cancelSlideshow();
    m_bloc->navigatePrevious();
}

void MediaViewerContentController::next() {
    if (m_stopped || !m_bloc)
        return;
    cancelSlideshow();
    m_bloc->navigateNext();
}

void MediaViewerContentController::videoEnded() {
    if (m_stopped || !m_bloc)
        return;
    const MediaViewerState& s = m_bloc->state();
    // Only the end of the video on screen counts, once.
    if (!s.isSlideshowEnabled || !s.hasNext() || s.isEmpty() || !s.currentFile()->isVideo() ||
        m_videoEndHandledAt == s.currentIndex)
        return;
    // Marked before moving, because s refers to the live state and could show the new index
    // afterwards.
    m_videoEndHandledAt = s.currentIndex;
    m_bloc->navigateNext();
}
