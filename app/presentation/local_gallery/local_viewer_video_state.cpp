/*
 * Turns a path into a playing video and maps strip positions to seek times. setPath() drops the
 * old player and starts open(), which looks the file up, initializes a player and only then hands
 * it to m_controller. A generation number ties each open() to its setPath() call, so a superseded
 * one ends without touching the state.
 */
#include "presentation/local_gallery/local_viewer_video_state.h"

#include "core/di/service_locator.h"
#include "domain/local_gallery/local_gallery_usecases.h"

#include <QPointer>

#include <cmath>

namespace {
LocalViewerVideoState::FileLookup locatorLookup() {
    auto file = sl().get<GetLocalFileUsecase>();
    return [file](QString path) { return (*file)(std::move(path)); };
}
} // namespace

LocalViewerVideoState::LocalViewerVideoState(QObject* parent)
    : LocalViewerVideoState(
          locatorLookup(), [](QString path) { return AppVideoController::file(path); }, parent) {}

LocalViewerVideoState::LocalViewerVideoState(FileLookup lookup, PlayerFactory players, QObject* parent)
    : QObject(parent)
    , m_lookup(std::move(lookup))
    , m_players(std::move(players)) {}

LocalViewerVideoState::~LocalViewerVideoState() {
    release();
}

// Position 1500 of 6000 ms gives 0.25; a position past the end gives 1. The duration check avoids
// a division by zero.
double LocalViewerVideoState::progressFraction(qint64 positionMs, qint64 durationMs) {
    if (durationMs < 1)
        return 0.0;
    return std::clamp(static_cast<double>(positionMs) / static_cast<double>(durationMs), 0.0, 1.0);
}

// Written as a negated comparison so that a NaN width is rejected too. A drag left of the strip
// gives 0.
std::optional<double> LocalViewerVideoState::fractionAt(double x, double width) {
    if (!(width > 0))
        return std::nullopt;
    return std::clamp(x / width, 0.0, 1.0);
}

std::optional<qint64> LocalViewerVideoState::seekTarget(qint64 durationMs, double fraction) {
    if (durationMs <= 0)
        return std::nullopt;
    return static_cast<qint64>(
        std::llround(static_cast<double>(durationMs) * std::clamp(fraction, 0.0, 1.0)));
}

// The default ratio also stands in for a player that reports zero or less.
double LocalViewerVideoState::aspectRatio() const {
    const double ratio =
        m_controller ? m_controller->value().aspectRatio : AppVideoValue::kDefaultAspectRatio;
    return ratio > 0 ? ratio : AppVideoValue::kDefaultAspectRatio;
}

double LocalViewerVideoState::fraction() const {
    if (!m_controller)
        return 0.0;
    const auto value = m_controller->value();
    return progressFraction(value.positionMs(), value.durationMs());
}

// Disconnecting comes first, so nothing the player emits while being disposed reaches this object.
void LocalViewerVideoState::release() {
    if (!m_controller)
        return;
    m_controller->disconnect(this);
    m_controller->dispose();
    m_controller.reset();
}

void LocalViewerVideoState::setPath(const QString& path) {
    // The same path is skipped only once it has a player or has failed; while it is still opening,
    // setting it again starts over.
    if (path == m_path && (m_controller || m_failed))
        return;
    m_path = path;
    emit pathChanged();
    release();
    m_failed = false;
    emit controllerChanged();
    emit failedChanged();
    emit valueChanged();
    open(QPointer<LocalViewerVideoState>(this), m_lookup, m_players, path, ++m_generation);
}

void LocalViewerVideoState::setFailed() {
    m_failed = true;
    emit failedChanged();
}

QCoro::Task<void> LocalViewerVideoState::open(QPointer<LocalViewerVideoState> self, FileLookup lookup,
                                              PlayerFactory players, QString path, quint64 generation) {
    auto lookupTask = lookup(path);
    const auto found = co_await std::move(lookupTask);
    if (!self || self->m_generation != generation)
        co_return;
    if (!found.ok() || !found.value() || !found.value()->exists()) {
        self->setFailed();
        co_return;
    }
    // The player is owned by the frame until it is ready, so a page closed meanwhile releases it.
    std::unique_ptr<AppVideoController> player = players(found.value()->absoluteFilePath());
    auto init = player->initialize();
    const auto ready = co_await std::move(init);
    // Initialization may outlast the page or the path, and this player was never handed over, so
    // it is disposed here.
    if (!self || self->m_generation != generation) {
        player->dispose();
        co_return;
    }
    if (!ready.ok()) {
        player->dispose();
        self->setFailed();
        co_return;
    }
    LocalViewerVideoState* state = self.data();
    connect(player.get(), &AppVideoController::valueChanged, state, &LocalViewerVideoState::valueChanged);
    // Ownership moves before the signals, so their handlers already see the new controller.
    state->m_controller = std::move(player);
    emit state->controllerChanged();
    state->m_controller->play();
    emit state->valueChanged();
}

void LocalViewerVideoState::toggle() {
    if (!m_controller)
        return;
    if (m_controller->value().isPlaying)
        m_controller->pause();
    else
        m_controller->play();
}

// On a strip 200 wide, x = 50 is 0.25, which for 8000 ms seeks to 2000 ms. Without a player or a
// known duration nothing happens.
void LocalViewerVideoState::seekAt(double x, double width) {
    const auto f = fractionAt(x, width);
    if (!f || !m_controller)
        return;
    if (const auto target = seekTarget(m_controller->value().durationMs(), *f))
        m_controller->seekTo(*target);
}
