#pragma once

#include "core/platform/audio_player.h"
#include "core/video_controller/video_player_app_video_controller.h"

#include <memory>

// An audio player over the libmpv video controller, opened for sound only: the token stays with the
// controller's loopback relay, which adds it only on the way to the server's origin.
class MpvAudioPlayer : public IAudioPlayer {
    Q_OBJECT
public:
    // `options` chooses the audio output and the trusted origin; the rest is set here.
    explicit MpvAudioPlayer(VideoPlayerOptions options = {}, QObject* parent = nullptr);
    ~MpvAudioPlayer() override;

    QCoro::Task<Result<void>> setUrl(QUrl url, Headers headers = {}) override;
    void setLoopMode(AudioLoopMode mode) override;
    void setVolume(double volume) override;
    void play() override;
    void pause() override;
    void seek(qint64 positionMs) override;
    qint64 positionMs() const override { return m_position; }
    qint64 durationMs() const override { return m_duration; }
    AudioPlayerState state() const override { return m_state; }
    void dispose() override;

    // The controller playing the source; null before setUrl.
    VideoPlayerAppVideoController* controller() const { return m_controller.get(); }
    bool isReleased() const { return m_disposed; }
    double volume() const { return m_volume; }

private:
    void takeValue();

    VideoPlayerOptions m_options;
    // Kept until the player goes, so a running initialize never outlives it.
    std::unique_ptr<VideoPlayerAppVideoController> m_controller;
    AudioLoopMode m_loop = AudioLoopMode::off;
    double m_volume = 1.0;
    bool m_ready = false;
    bool m_disposed = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    AudioPlayerState m_state;
};

class MpvAudioPlayerFactory : public IAudioPlayerFactory {
public:
    explicit MpvAudioPlayerFactory(VideoPlayerOptions options = {})
        : m_options(std::move(options)) {}
    std::shared_ptr<IAudioPlayer> create() override { return std::make_shared<MpvAudioPlayer>(m_options); }

private:
    VideoPlayerOptions m_options;
};
