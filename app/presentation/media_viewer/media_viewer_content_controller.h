#pragma once

#include "core/services/timer_scheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class MediaViewerBloc;
struct MediaViewerState;

// The timers and the fling rule of the viewer's content, shared by the windowed and the fullscreen
// layout: the navigation shows on every release, tap and change of file and hides 3 s later; a
// running slideshow steps to the next photo after 5 s (never from a video); a release faster than
// 300 px/s sideways (and more sideways than upright) moves to the neighbouring file.
class MediaViewerContentController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the viewer session")
    Q_PROPERTY(bool navVisible READ navVisible NOTIFY navVisibleChanged)
public:
    static constexpr qint64 kNavHideMs = 3000;
    static constexpr qint64 kSlideshowStepMs = 5000;
    static constexpr double kFlingVelocity = 300.0;

    MediaViewerContentController(MediaViewerBloc* bloc, std::shared_ptr<ITimerScheduler> timers,
                                 QObject* parent = nullptr);
    ~MediaViewerContentController() override;

    bool navVisible() const { return m_navVisible; }

    // A layout was shown: the navigation shows for 3 s; no slideshow step until the next state.
    Q_INVOKABLE void restart();
    // Any pointer release or tap on the content.
    Q_INVOKABLE void pointerReleased() { showNav(); }
    // The release velocity of a one-pointer gesture on an unzoomed file, in px/s.
    Q_INVOKABLE void fling(double vx, double vy);
    // The arrows: cancel the pending step, then move.
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    // A video played to its end: a running slideshow moves on, once per played video.
    Q_INVOKABLE void videoEnded();
    // Stops both timers for good (the viewer closes).
    void stop();

    bool isSlideshowArmed() const;

signals:
    void navVisibleChanged();

private:
    void onStateChanged(const MediaViewerState& previous);
    void showNav();
    void scheduleNavHide();
    void resetSlideshowTimer();
    void cancelSlideshow();

    QPointer<MediaViewerBloc> m_bloc;
    std::shared_ptr<ITimerScheduler> m_timers;
    bool m_navVisible = true;
    int m_lastIndex = -1;
    bool m_lastSlideshowEnabled = false;
    ITimerScheduler::Handle m_navHideTimer = 0;
    ITimerScheduler::Handle m_slideshowTimer = 0;
    bool m_stopped = false;
    // The index whose video end already moved the slideshow on; -1 after every change of file.
    int m_videoEndHandledAt = -1;
};
