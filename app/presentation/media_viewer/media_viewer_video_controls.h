#pragma once

#include "core/services/timer_scheduler.h"
#include "core/video_controller/app_video_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The video controls' behaviour: shown when a player comes and 3 s after every show, hidden unless
// the user is scrubbing; back at the end of the video. Scrubbing moves only the thumb and the
// position text; the release seeks once. The volume lives here only (each new video starts at 1.0).
class MediaViewerVideoControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppVideoController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool scrubbing READ scrubbing NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool volumeExpanded READ volumeExpanded NOTIFY volumeChanged)
    // "volume_off", "volume_down" or "volume_up".
    Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY volumeChanged)
public:
    static constexpr qint64 kHideMs = 3000;

    explicit MediaViewerVideoControls(QObject* parent = nullptr);
    MediaViewerVideoControls(std::shared_ptr<ITimerScheduler> timers, QObject* parent = nullptr);
    ~MediaViewerVideoControls() override;

    // "m:ss" below an hour, "h:mm:ss" from an hour.
    static QString formatDuration(qint64 ms);
    static QString volumeIconFor(double volume);

    AppVideoController* controller() const { return m_controller; }
    void setController(AppVideoController* controller);
    bool shown() const { return m_shown; }
    bool scrubbing() const { return m_scrubbing; }
    bool playing() const;
    double sliderValue() const;
    qint64 displayedPositionMs() const;
    QString positionText() const { return formatDuration(displayedPositionMs()); }
    QString durationText() const;
    double volume() const { return m_volume; }
    double lastAudibleVolume() const { return m_lastAudible; }
    bool volumeExpanded() const { return m_expanded; }
    QString volumeIcon() const { return volumeIconFor(m_volume); }
    bool isHideScheduled() const;

    // The play/pause buttons and a tap on the video.
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void show();
    Q_INVOKABLE void seekStart(double value);
    Q_INVOKABLE void seekChanged(double value);
    Q_INVOKABLE void seekEnd(double value);
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void applyVolume(double value);
    Q_INVOKABLE void volumeHovered(bool inside);

signals:
    void controllerChanged();
    void shownChanged();
    void changed();
    void volumeChanged();

private:
    void onControllerUpdate();
    void scheduleHide();
    void cancelHide();
    void setShown(bool shown);
    bool atEnd() const;
    qint64 durationMs() const;

    std::shared_ptr<ITimerScheduler> m_timers;
    QPointer<AppVideoController> m_controller;
    ITimerScheduler::Handle m_hideTimer = 0;
    bool m_shown = true;
    bool m_scrubbing = false;
    std::optional<double> m_scrubValue;
    double m_volume = 1.0;
    double m_lastAudible = 1.0;
    bool m_expanded = false;
};
