/*
 * Plays the sound of one source through a video controller that setUrl creates, and passes on
 * position, duration and state. Loop mode and volume are kept here, so values set before setUrl
 * reach the controller when it is made. play, pause and seek do nothing until setUrl has
 * succeeded. One player takes one source, and dispose ends it for good.
 */
#include "core/platform/linux/mpv_audio_player.h"

#include <algorithm>
#include <cmath>

MpvAudioPlayer::MpvAudioPlayer(VideoPlayerOptions options, QObject* parent)
    : IAudioPlayer(parent)
    , m_options(std::move(options)) {
    m_options.audioOnly = true;
}

MpvAudioPlayer::~MpvAudioPlayer() {
    // A running setUrl ends here, while every member is still whole.
    dispose();
}

QCoro::Task<Result<void>> MpvAudioPlayer::setUrl(QUrl url, Headers headers) {
    // Disposal is checked here and again after the await, because the player may be released while
    // the source is still opening.
    if (m_disposed)
        co_return Failure::withMessage(QStringLiteral("The audio player was released"));
    if (m_controller)
        co_return Failure::withMessage(QStringLiteral("The audio player already has a source"));
    VideoPlayerOptions options = m_options;
    options.loopOne = m_loop == AudioLoopMode::one;
    m_controller = std::make_unique<VideoPlayerAppVideoController>(
        VideoPlayerAppVideoController::SourceKind::Network, url.toString(QUrl::FullyEncoded), std::move(headers),
        std::move(options));
    m_controller->setVolume(m_volume);
    connect(m_controller.get(), &AppVideoController::valueChanged, this, &MpvAudioPlayer::takeValue);
    auto opening = m_controller->initialize();
    Result<void> opened = co_await std::move(opening);
    // A failed opening leaves m_controller set, so the same player refuses a second setUrl.
    if (!opened.ok())
        co_return opened;
    if (m_disposed)
        co_return Failure::withMessage(QStringLiteral("The audio player was released"));
    m_ready = true;
    // Publishes what the controller already knows, without waiting for its next change.
    takeValue();
    co_return Result<void>();
}

void MpvAudioPlayer::setLoopMode(AudioLoopMode mode) {
    m_loop = mode;
    if (m_controller && !m_disposed)
        m_controller->setLooping(mode == AudioLoopMode::one);
}

void MpvAudioPlayer::setVolume(double volume) {
    // NaN needs its own case because clamp would let it through; 1.7 becomes 1.0 and -0.2 becomes
    // 0.0.
    m_volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    if (m_controller && !m_disposed)
        m_controller->setVolume(m_volume);
}

void MpvAudioPlayer::play() {
    if (m_ready && !m_disposed)
        m_controller->play();
}

void MpvAudioPlayer::pause() {
    if (m_ready && !m_disposed)
        m_controller->pause();
}

void MpvAudioPlayer::seek(qint64 positionMs) {
    if (m_ready && !m_disposed)
        m_controller->seekTo(positionMs);
}

void MpvAudioPlayer::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    m_ready = false;
    if (m_controller) {
        // Cut off first, so that nothing the controller emits while shutting down reaches
        // takeValue.
        disconnect(m_controller.get(), nullptr, this, nullptr);
        m_controller->dispose();
    }
}

void MpvAudioPlayer::takeValue() {
    if (!m_controller || m_disposed)
        return;
    const AppVideoValue value = m_controller->value();
    if (!value.isInitialized)
        return;
    if (value.positionMs() != m_position) {
        m_position = value.positionMs();
        emit positionChanged(m_position);
    }
    // An unknown length, reported as 0, does not overwrite the last known duration.
    if (value.durationMs() > 0 && value.durationMs() != m_duration) {
        m_duration = value.durationMs();
        emit durationChanged(m_duration);
    }
    const AudioPlayerState next{value.isPlaying, value.isCompleted};
    if (!(next == m_state)) {
        m_state = next;
        emit stateChanged(m_state);
    }
}
