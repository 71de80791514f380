#pragma once

#include "core/services/timer_scheduler.h"
#include "domain/timeline/memory_entities.h"
#include "presentation/memories_player/memories_player_state.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class GetFileCacheUsecase;
class IAudioPlayer;
class IAudioPlayerFactory;
class ILocalStorageService;

struct MemoriesPlayerCubitDeps {
    std::shared_ptr<GetFileCacheUsecase> fileCache;
    std::shared_ptr<ILocalStorageService> tokens;
    std::shared_ptr<IAudioPlayerFactory> players;
    std::shared_ptr<ITimerScheduler> timers;
    static MemoriesPlayerCubitDeps fromLocator();
};

// The slideshow of one memory: which file shows and for how long, the music looping underneath,
// pause, mute and replay. A photo stays 4 s after the screen reports it shown (or goes on after a
// 6 s fallback); a video plays until the screen reports its end. While paused nothing moves on by
// itself and the music stays paused, even when an item changes.
class MemoriesPlayerCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the memories player's page")
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(int index READ index NOTIFY stateChanged)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY stateChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY stateChanged)
    Q_PROPERTY(double videoMaxMs READ videoMaxMs NOTIFY stateChanged)
    Q_PROPERTY(QString itemKey READ itemKey NOTIFY stateChanged)
public:
    static constexpr qint64 kPhotoMs = 4000;
    static constexpr qint64 kPhotoFallbackMs = 6000;

    MemoriesPlayerCubit(MemoryEntity memory, MemoriesPlayerCubitDeps deps, QObject* parent = nullptr);
    ~MemoriesPlayerCubit() override;

    const MemoriesPlayerState& state() const { return m_state; }
    const MemoryEntity& memory() const { return m_memory; }
    bool isClosed() const { return m_closed; }
    // The music player, for tests; null before the music started or after it failed.
    IAudioPlayer* musicPlayer() const { return m_music.get(); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void onPhotoReady(int index);
    Q_INVOKABLE void onVideoEnd();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void replay();
    Q_INVOKABLE void close();

    // The file at an index for the stage: {fileType, thumbUrl, fileUrl, clipUrl, hlsUrl}, empty when
    // there is none.
    Q_INVOKABLE QVariantMap fileAt(int index) const;

    QString statusName() const;
    int index() const { return m_state.index; }
    int count() const { return int(m_state.files.size()); }
    bool isMuted() const { return m_state.isMuted; }
    bool isPaused() const { return m_state.isPaused; }
    double videoMaxMs() const;
    // "photo-i", "video-i", or "empty--1" when no file is at the index.
    QString itemKey() const;

signals:
    void stateChanged();

private:
    void showCurrent();
    void showPhoto();
    void showVideo(std::chrono::seconds cap);
    void advance();
    void finish();
    void preloadAhead();
    void preload(const QString& url);
    void stopTimers();
    void startAdvanceTimer();
    QCoro::Task<void> startMusic();
    void resumeMusic();
    void pauseMusic();
    void dropMusic();
    void emitState(MemoriesPlayerState next);

    MemoryEntity m_memory;
    MemoriesPlayerCubitDeps m_deps;
    MemoriesPlayerState m_state;
    std::shared_ptr<IAudioPlayer> m_music;
    bool m_musicReady = false; // its source opened: play, pause and seek reach it from then on
    ITimerScheduler::Handle m_advanceTimer = 0;
    ITimerScheduler::Handle m_fallbackTimer = 0;
    bool m_paused = false;
    bool m_muted = false;
    bool m_closed = false;
};
