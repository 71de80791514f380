/*
 * Plays one slideshow video from the first address that opens. start() launches a coroutine that
 * reads the token and tries the sources in order; the controller that opens is kept, muted and
 * played unless paused. Its value changes then drive onProgress(), which decides when the item is
 * over. release() ends all of this and can come at any moment, also while a source is still
 * opening.
 */
#include "presentation/memories_player/memories_player_video_source.h"

#include "core/di/service_locator.h"
#include "core/network/bearer_headers.h"
#include "core/services/local_storage_service.h"

#include <QPointer>

MemoriesPlayerVideoSource::~MemoriesPlayerVideoSource() {
    release();
}

void MemoriesPlayerVideoSource::start(const QStringList& sources, double capMs) {
    if (m_started || m_released)
        return;
    m_started = true;
    // A cap of 0 or less falls back to 5 s.
    m_capMs = capMs > 0 ? qint64(capMs) : 5000;
    QCoro::connect(openInTurn(sources), this, [] {});
}

void MemoriesPlayerVideoSource::release() {
    if (m_released)
        return;
    // Set first, as openInTurn() may be waiting: it sees the flag when it continues and disposes
    // the controller it holds itself.
    m_released = true;
    if (m_controller) {
        disconnect(m_controller.get(), nullptr, this, nullptr);
        m_controller->dispose();
    }
}

double MemoriesPlayerVideoSource::aspectRatio() const {
    const double ratio = m_controller ? m_controller->value().aspectRatio : 0;
    return ratio > 0 ? ratio : AppVideoValue::kDefaultAspectRatio;
}

void MemoriesPlayerVideoSource::setPaused(bool paused) {
    if (m_paused == paused)
        return;
    // Recorded even before a controller exists; openInTurn() reads it to decide whether to play at
    // once.
    m_paused = paused;
    emit pausedChanged();
    if (!m_controller || m_ended || m_released)
        return;
    if (paused)
        m_controller->pause();
    else
        m_controller->play();
}

// The relay and the player keep the token to the server's origin, whatever address a source names.
QCoro::Task<void> MemoriesPlayerVideoSource::openInTurn(QStringList sources) {
    QPointer<MemoriesPlayerVideoSource> self(this);
    auto tokens = sl().get<ILocalStorageService>();
    auto reading = tokens->getAuthToken();
    const std::optional<QString> token = co_await std::move(reading);
    if (!self || m_released)
        co_return;
    const AppVideoController::Headers headers = bearerHeaders(token);
    for (const QString& source : sources) {
        if (source.isEmpty())
            continue;
        std::unique_ptr<AppVideoController> controller = AppVideoController::network(QUrl(source), headers, options);
        auto opening = controller->initialize();
        const Result<void> opened = co_await std::move(opening);
        // This controller is still local, so release() could not reach it and it has to be
        // disposed here.
        if (!self || m_released) {
            controller->dispose();
            co_return;
        }
        if (!opened) {
            controller->dispose();
            continue;
        }
        m_controller = std::move(controller);
        connect(m_controller.get(), &AppVideoController::valueChanged, this, &MemoriesPlayerVideoSource::onProgress);
        m_controller->setVolume(0);
        emit openedChanged();
        if (!m_paused)
            m_controller->play();
        co_return;
    }
    // Reached when no source opened or the list was empty; reporting the end lets the slideshow go
    // on.
    reportEnd();
}

void MemoriesPlayerVideoSource::onProgress() {
    // A pause also holds back the end, even if the position has already reached the cap.
    if (m_paused || m_ended || !m_controller)
        return;
    const AppVideoValue value = m_controller->value();
    const bool capped = value.positionMs() >= m_capMs;
    // The length is 0 until it is known, and without the first test position 0 would already count
    // as the end. With a cap of 5000, position 5010 ends the item through capped, even in a longer
    // video.
    const bool atEnd = value.durationMs() > 0 && value.positionMs() >= value.durationMs() && !value.isPlaying;
    if (capped || atEnd || value.isCompleted)
        reportEnd();
}

void MemoriesPlayerVideoSource::reportEnd() {
    if (m_ended || m_released)
        return;
    // Set before the signal, so progress arriving while ended() is handled cannot report a second
    // end.
    m_ended = true;
    emit ended();
}
