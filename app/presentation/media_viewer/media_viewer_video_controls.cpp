/*
 * Keeps the video controls in step with one controller and one hide timer. Position, duration and
 * play state are read from the controller when asked for, while visibility, scrubbing and volume
 * are held here. User actions change that state, emit the matching signal and mostly end by
 * restarting the timer. A scrub runs seekStart, seekChanged, seekEnd, and no hide timer starts
 * between the first and the last.
 */
#include "presentation/media_viewer/media_viewer_video_controls.h"

#include <algorithm>
#include <cmath>

MediaViewerVideoControls::MediaViewerVideoControls(QObject* parent)
    : MediaViewerVideoControls(QtTimerScheduler::shared(), parent) {}

MediaViewerVideoControls::MediaViewerVideoControls(std::shared_ptr<ITimerScheduler> timers, QObject* parent)
    : QObject(parent)
    , m_timers(std::move(timers)) {}

MediaViewerVideoControls::~MediaViewerVideoControls() {
    cancelHide();
    if (m_controller)
        m_controller->disconnect(this);
}

QString MediaViewerVideoControls::formatDuration(qint64 ms) {
    // 3,725,000 ms gives "1:02:05", 59,999 ms gives "0:59" since part seconds are cut off, and a
    // negative time gives "0:00".
    const qint64 total = std::max<qint64>(0, ms) / 1000;
    const qint64 hours = total / 3600, minutes = (total % 3600) / 60, seconds = total % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(seconds, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

QString MediaViewerVideoControls::volumeIconFor(double volume) {
    if (volume <= 0)
        return QStringLiteral("volume_off");
    return volume < 0.5 ? QStringLiteral("volume_down") : QStringLiteral("volume_up");
}

void MediaViewerVideoControls::setController(AppVideoController* controller) {
    if (controller == m_controller)
        return;
    // The old controller is let go first, so its later updates no longer reach these controls.
    if (m_controller)
        m_controller->disconnect(this);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &AppVideoController::valueChanged, this,
                &MediaViewerVideoControls::onControllerUpdate);
    emit controllerChanged();
    emit changed();
    setShown(true);
    scheduleHide();
}

qint64 MediaViewerVideoControls::durationMs() const {
    return m_controller ? m_controller->value().durationMs() : 0;
}

bool MediaViewerVideoControls::playing() const {
    return m_controller && m_controller->value().isPlaying;
}

bool MediaViewerVideoControls::atEnd() const {
    if (!m_controller)
        return false;
    const AppVideoValue v = m_controller->value();
    // The duration must be above 0: a video whose length is not known yet has position 0 of 0 and
    // would otherwise count as ended.
    return !v.isPlaying && v.durationMs() > 0 && v.positionMs() >= v.durationMs();
}

double MediaViewerVideoControls::sliderValue() const {
    if (m_scrubbing && m_scrubValue)
        return *m_scrubValue;
    const qint64 duration = durationMs();
    // This also covers a missing controller, whose duration reads 0, so the line below can use the
    // pointer. At 30,000 of 120,000 ms the slider stands at 0.25.
    if (duration < 1)
        return 0.0;
    return std::clamp(double(m_controller->value().positionMs()) / double(duration), 0.0, 1.0);
}

qint64 MediaViewerVideoControls::displayedPositionMs() const {
    const qint64 duration = durationMs();
    // During a scrub the text follows the thumb: 0.25 of 120,000 ms shows 30,000 ms, wherever
    // playback is.
    if (m_scrubbing && m_scrubValue)
        return qint64(std::llround(double(duration) * *m_scrubValue));
    const qint64 position = m_controller ? m_controller->value().positionMs() : 0;
    return std::clamp<qint64>(position, 0, std::max<qint64>(0, duration));
}

QString MediaViewerVideoControls::durationText() const {
    return formatDuration(durationMs());
}

bool MediaViewerVideoControls::isHideScheduled() const {
    return m_hideTimer != 0 && m_timers->isActive(m_hideTimer);
}

void MediaViewerVideoControls::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

void MediaViewerVideoControls::cancelHide() {
    if (m_hideTimer != 0)
        m_timers->cancel(m_hideTimer);
    m_hideTimer = 0;
}

void MediaViewerVideoControls::scheduleHide() {
    // Cancelling first keeps at most one timer pending, so each call starts the full wait again.
    cancelHide();
    if (m_scrubbing)
        return;
    QPointer<MediaViewerVideoControls> self(this);
    m_hideTimer = m_timers->singleShot(kHideMs, [self] {
        if (!self)
            return;
        // The timer has fired, so its handle is dropped and a later cancelHide does not cancel a
        // spent one.
        self->m_hideTimer = 0;
        if (!self->m_scrubbing)
            self->setShown(false);
    });
}

void MediaViewerVideoControls::show() {
    setShown(true);
    scheduleHide();
}

void MediaViewerVideoControls::onControllerUpdate() {
    emit changed();
    // A finished video brings the controls back, and each further update at the end restarts the
    // wait.
    if (atEnd())
        show();
}

void MediaViewerVideoControls::togglePlayPause() {
    if (!m_controller)
        return;
    if (m_controller->value().isPlaying) {
        m_controller->pause();
        setShown(true);
    } else {
        // Play at the end rewinds first, so the video starts over.
        if (atEnd())
            m_controller->seekTo(0);
        m_controller->play();
    }
    scheduleHide();
}

void MediaViewerVideoControls::seekStart(double value) {
    cancelHide();
    m_scrubbing = true;
    m_scrubValue = std::clamp(value, 0.0, 1.0);
    setShown(true);
    emit changed();
}

void MediaViewerVideoControls::seekChanged(double value) {
    // The value counts only after seekStart: without m_scrubbing, the slider and the position text
    // ignore it.
    m_scrubValue = std::clamp(value, 0.0, 1.0);
    emit changed();
}

void MediaViewerVideoControls::seekEnd(double value) {
    const double v = std::clamp(value, 0.0, 1.0);
    if (m_controller)
        m_controller->seekTo(qint64(std::llround(double(durationMs()) * v)));
    // The flag must fall before scheduleHide, which starts no timer during a scrub.
    m_scrubbing = false;
    m_scrubValue.reset();
    emit changed();
    scheduleHide();
}

void MediaViewerVideoControls::toggleMute() {
    // Muting at 0.3 leaves m_lastAudible at 0.3, so the next toggle returns there.
    const double target = m_volume > 0 ? 0.0 : (m_lastAudible > 0 ? m_lastAudible : 1.0);
    applyVolume(target);
    m_expanded = true;
    // applyVolume has already emitted, but before m_expanded was set; this second signal announces
    // the expansion.
    emit volumeChanged();
}

void MediaViewerVideoControls::applyVolume(double value) {
    // NaN is caught first because std::clamp would let it through; it counts as silence.
    const double v = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    m_volume = v;
    // Zero is not remembered, so toggleMute has an audible level to return to.
    if (v > 0)
        m_lastAudible = v;
    if (m_controller)
        m_controller->setVolume(v);
    emit volumeChanged();
    show();
}

void MediaViewerVideoControls::volumeHovered(bool inside) {
    if (m_expanded != inside) {
        m_expanded = inside;
        emit volumeChanged();
    }
    // Leaving the volume area does not restart the timer; only entering does.
    if (inside)
        show();
}
