/*
 * Runs one memory's slideshow as a small state machine. showCurrent() picks photo, video or the
 * end for the current index, and advance() raises the index and calls it again. Photos move on by
 * timers, videos when onVideoEnd() is called. The music opens in a coroutine beside the slideshow
 * and is played, paused or rewound only once m_musicReady is set. State changes pass through
 * emitState(), which drops equal states and everything after close().
 */
#include "presentation/memories_player/memories_player_cubit.h"

#include "core/di/service_locator.h"
#include "core/network/bearer_headers.h"
#include "core/platform/audio_player.h"
#include "core/services/local_storage_service.h"
#include "domain/cache/cache_usecases.h"

#include <QPointer>

MemoriesPlayerCubitDeps MemoriesPlayerCubitDeps::fromLocator() {
    auto& s = sl();
    MemoriesPlayerCubitDeps d;
    d.fileCache = s.get<GetFileCacheUsecase>();
    d.tokens = s.get<ILocalStorageService>();
    d.players = s.get<IAudioPlayerFactory>();
    d.timers = s.get<ITimerScheduler>();
    return d;
}

// m_state copies its files from m_memory, so m_memory has to stay declared before it in the class.
MemoriesPlayerCubit::MemoriesPlayerCubit(MemoryEntity memory, MemoriesPlayerCubitDeps deps, QObject* parent)
    : QObject(parent)
    , m_memory(std::move(memory))
    , m_deps(std::move(deps))
    , m_state(MemoriesPlayerState::initial(m_memory.files)) {}

// The timer callbacks hold a bare this, so the timers must be cancelled before the object goes.
MemoriesPlayerCubit::~MemoriesPlayerCubit() {
    close();
}

void MemoriesPlayerCubit::start() {
    if (m_closed || m_state.files.isEmpty())
        return;
    // Thumbnails of the whole memory are fetched up front; full images follow one item ahead in
    // preloadAhead().
    for (const MediaFilePtr& file : m_state.files)
        preload(file->thumbUrl);
    showCurrent();
    if (m_memory.hasAudio())
        QCoro::connect(startMusic(), this, [] {});
}

void MemoriesPlayerCubit::showCurrent() {
    if (m_closed)
        return;
    const MediaFilePtr file = m_state.currentFile();
    if (!file)
        finish();
    else if (isPlayableMemoryVideo(*file))
        showVideo(memoryVideoCap(*file));
    else
        showPhoto();
}

// While paused the item changes but nothing runs: resume starts the music and the photo's timer.
void MemoriesPlayerCubit::showPhoto() {
    // A timer left from the previous item would otherwise move this one on too early.
    stopTimers();
    if (!m_paused)
        resumeMusic();
    emitState(m_state.copyWith({.status = MemoriesPlayerStatus::photo}));
    preloadAhead();
    if (m_paused)
        return;
    // Covers a photo that is never reported ready. Ready after 2 s, it leaves at 2 + 4 = 6 s;
    // ready after 5 s, at 9 s; never ready, at 6 s.
    m_fallbackTimer = m_deps.timers->singleShot(kPhotoFallbackMs, [this] {
        // The timer has fired, so its handle is cleared before advance() reaches stopTimers(),
        // which cancels any handle that is not 0.
        m_fallbackTimer = 0;
        if (m_state.status == MemoriesPlayerStatus::photo)
            advance();
    });
}

// Starts no timer: the cap goes out with the state, and the item stays until onVideoEnd() is
// called.
void MemoriesPlayerCubit::showVideo(std::chrono::seconds cap) {
    stopTimers();
    if (!m_paused)
        resumeMusic();
    emitState(m_state.copyWith({.status = MemoriesPlayerStatus::video, .videoMaxDuration = cap}));
    preloadAhead();
}

void MemoriesPlayerCubit::onPhotoReady(int index) {
    // The index check drops a late report from a photo already left, and the timer check keeps a
    // repeated report from starting the 4 s again.
    if (m_closed || m_paused || m_state.status != MemoriesPlayerStatus::photo || index != m_state.index ||
        m_deps.timers->isActive(m_advanceTimer))
        return;
    if (m_fallbackTimer)
        m_deps.timers->cancel(m_fallbackTimer);
    m_fallbackTimer = 0;
    startAdvanceTimer();
}

// A report that comes while a photo shows, or after the end, is ignored.
void MemoriesPlayerCubit::onVideoEnd() {
    if (m_state.status == MemoriesPlayerStatus::video)
        advance();
}

void MemoriesPlayerCubit::advance() {
    stopTimers();
    if (m_closed)
        return;
    if (m_state.index + 1 < m_state.files.size()) {
        emitState(m_state.copyWith({.index = m_state.index + 1}));
        showCurrent();
    } else {
        finish();
    }
}

void MemoriesPlayerCubit::finish() {
    // The index is left alone, so after the last file it still points at that file.
    stopTimers();
    pauseMusic();
    emitState(m_state.copyWith({.status = MemoriesPlayerStatus::finished}));
}

void MemoriesPlayerCubit::pause() {
    if (m_closed || m_paused || m_state.status == MemoriesPlayerStatus::finished)
        return;
    m_paused = true;
    stopTimers();
    pauseMusic();
    emitState(m_state.copyWith({.isPaused = true}));
}

void MemoriesPlayerCubit::resume() {
    if (!m_paused)
        return;
    m_paused = false;
    if (m_closed)
        return;
    emitState(m_state.copyWith({.isPaused = false}));
    if (m_state.status == MemoriesPlayerStatus::finished)
        return;
    resumeMusic();
    // The time shown before the pause is not kept: a photo paused after 3 s gets the full 4 s
    // again, without waiting for another onPhotoReady().
    if (m_state.status == MemoriesPlayerStatus::photo)
        startAdvanceTimer();
}

void MemoriesPlayerCubit::replay() {
    if (m_closed)
        return;
    stopTimers();
    // Leaves the finished status and goes back to the first file; showCurrent() then sets video if
    // that file is one.
    emitState(m_state.copyWith({.status = MemoriesPlayerStatus::photo, .index = 0}));
    if (m_music && m_musicReady) {
        // Rewound even while paused, so a later resume() starts the music from its beginning.
        m_music->seek(0);
        if (!m_paused)
            m_music->play();
    }
    showCurrent();
}

void MemoriesPlayerCubit::toggleMute() {
    if (m_closed)
        return;
    // Kept as a field as well, because startMusic() reads it: a mute set before the player exists
    // is applied when it is made.
    m_muted = !m_muted;
    if (m_music)
        m_music->setVolume(m_muted ? 0.0 : 1.0);
    emitState(m_state.copyWith({.isMuted = m_muted}));
}

void MemoriesPlayerCubit::close() {
    if (m_closed)
        return;
    stopTimers();
    // Set before the music is dropped, so a startMusic() still waiting for its answer stops when
    // it continues.
    m_closed = true;
    dropMusic();
}

QVariantMap MemoriesPlayerCubit::fileAt(int index) const {
    if (index < 0 || index >= m_state.files.size())
        return {};
    // The type follows the same rule as showCurrent(), so both agree: a video with duration 0 is
    // an "image" here.
    const MediaFileEntity& file = *m_state.files.at(index);
    return {{QStringLiteral("fileType"), isPlayableMemoryVideo(file) ? QStringLiteral("video") : QStringLiteral("image")},
            {QStringLiteral("thumbUrl"), file.thumbUrl.text()},
            {QStringLiteral("fileUrl"), file.fileUrl.text()},
            {QStringLiteral("clipUrl"), file.clipUrl.value_or(QString())},
            {QStringLiteral("hlsUrl"), file.hlsUrl.value_or(QString())}};
}

QString MemoriesPlayerCubit::statusName() const {
    switch (m_state.status) {
    case MemoriesPlayerStatus::photo: return QStringLiteral("photo");
    case MemoriesPlayerStatus::video: return QStringLiteral("video");
    case MemoriesPlayerStatus::finished: return QStringLiteral("finished");
    }
    return {};
}

// A cap of 3 s gives 3000; without a cap the answer is 5000.
double MemoriesPlayerCubit::videoMaxMs() const {
    return double(std::chrono::milliseconds(m_state.videoMaxDuration.value_or(std::chrono::seconds(5))).count());
}

// After the end the key has the photo prefix, whatever kind the last file was.
QString MemoriesPlayerCubit::itemKey() const {
    if (!m_state.currentFile())
        return QStringLiteral("empty--1");
    const bool video = m_state.status == MemoriesPlayerStatus::video;
    return (video ? QStringLiteral("video-") : QStringLiteral("photo-")) + QString::number(m_state.index);
}

void MemoriesPlayerCubit::preloadAhead() {
    const int next = m_state.index + 1;
    if (next >= m_state.files.size())
        return;
    // The test is isVideo(), not isPlayableMemoryVideo(): for a video without a duration, shown as
    // a photo, just the thumbnail is fetched.
    const MediaFileEntity& file = *m_state.files.at(next);
    preload(file.thumbUrl);
    if (!file.isVideo())
        preload(file.fileUrl);
}

void MemoriesPlayerCubit::preload(const QString& url) {
    if (url.isEmpty() || !m_deps.fileCache)
        return;
    // The coroutine gets its values as parameters, which are copied into its frame. Captures would
    // die with the temporary lambda while the fetch is still running.
    auto cache = m_deps.fileCache;
    // Fills the file cache; the answer is not needed here.
    QCoro::connect([](std::shared_ptr<GetFileCacheUsecase> cache, QString url) -> QCoro::Task<void> {
        auto fetching = (*cache)(GetFileCacheParams{url});
        co_await std::move(fetching);
    }(cache, url), this, [] {});
}

void MemoriesPlayerCubit::stopTimers() {
    if (m_advanceTimer)
        m_deps.timers->cancel(m_advanceTimer);
    if (m_fallbackTimer)
        m_deps.timers->cancel(m_fallbackTimer);
    m_advanceTimer = 0;
    m_fallbackTimer = 0;
}

void MemoriesPlayerCubit::startAdvanceTimer() {
    if (m_advanceTimer)
        m_deps.timers->cancel(m_advanceTimer);
    m_advanceTimer = m_deps.timers->singleShot(kPhotoMs, [this] {
        m_advanceTimer = 0;
        advance();
    });
}

// Any failure on the way drops the music silently; the slideshow goes on without it.
QCoro::Task<void> MemoriesPlayerCubit::startMusic() {
    // The object may be destroyed during a wait, so self is tested before any member is read after
    // a co_await.
    QPointer<MemoriesPlayerCubit> self(this);
    auto tokens = m_deps.tokens;
    auto reading = tokens->getAuthToken();
    const std::optional<QString> token = co_await std::move(reading);
    if (!self || m_closed)
        co_return;
    std::shared_ptr<IAudioPlayer> player = m_deps.players->create();
    if (!player)
        co_return;
    player->setLoopMode(AudioLoopMode::one);
    player->setVolume(m_muted ? 0.0 : 1.0);
    // Stored before the source opens, so that toggleMute() and close() already reach this player;
    // m_musicReady holds back play, pause and seek until then.
    m_music = player;
    auto opening = player->setUrl(QUrl(m_memory.musicUrl.value_or(QString())), bearerHeaders(token));
    const Result<void> opened = co_await std::move(opening);
    if (!self || m_closed || m_music != player)
        co_return;
    if (!opened) {
        dropMusic();
        co_return;
    }
    m_musicReady = true;
    // The slideshow may have paused or finished while the music was opening.
    if (!m_paused && m_state.status != MemoriesPlayerStatus::finished)
        player->play();
}

void MemoriesPlayerCubit::resumeMusic() {
    // Called for each new item while not paused, so music already playing is left to run on.
    if (m_music && m_musicReady && !m_music->state().playing)
        m_music->play();
}

void MemoriesPlayerCubit::pauseMusic() {
    if (m_music && m_musicReady)
        m_music->pause();
}

void MemoriesPlayerCubit::dropMusic() {
    if (!m_music)
        return;
    // The members are cleared first, so they no longer refer to the player while dispose() runs.
    std::shared_ptr<IAudioPlayer> player = std::move(m_music);
    m_music.reset();
    m_musicReady = false;
    player->dispose();
}

void MemoriesPlayerCubit::emitState(MemoriesPlayerState next) {
    if (m_closed || next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}
