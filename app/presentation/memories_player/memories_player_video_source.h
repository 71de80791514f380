#pragma once

#include "core/video_controller/app_video_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The video of one slideshow item: opens its sources in turn (clip, stream, file) with the sign-in
// token, plays the first that opens without sound, follows the slideshow's pause, and reports the
// end once: at the cap, at the end of the video, or when no source opens.
class MemoriesPlayerVideoSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppVideoController* controller READ controller NOTIFY openedChanged)
    Q_PROPERTY(bool opened READ opened NOTIFY openedChanged)
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY openedChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
public:
    using QObject::QObject;
    ~MemoriesPlayerVideoSource() override;

    // Once: the addresses to try (empty ones are skipped) and how long the video may play.
    Q_INVOKABLE void start(const QStringList& sources, double capMs);
    // Stops listening and disposes the controller; nothing is reported afterwards.
    Q_INVOKABLE void release();

    AppVideoController* controller() const { return m_controller.get(); }
    bool opened() const { return m_controller != nullptr; }
    double aspectRatio() const;
    bool paused() const { return m_paused; }
    void setPaused(bool paused);

    // For tests: options of the controllers made.
    VideoPlayerOptions options;

signals:
    void openedChanged();
    void pausedChanged();
    void ended();

private:
    QCoro::Task<void> openInTurn(QStringList sources);
    void onProgress();
    void reportEnd();

    std::unique_ptr<AppVideoController> m_controller;
    qint64 m_capMs = 5000;
    bool m_started = false;
    bool m_paused = false;
    bool m_ended = false;
    bool m_released = false;
};
