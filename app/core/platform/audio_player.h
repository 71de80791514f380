#pragma once

#include "core/error/result.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <QCoroTask>

#include <memory>

enum class AudioLoopMode {
    off, // the track plays once and then reports completion
    one, // the track starts again at its end, for as long as it plays
};

// What the player is doing: playing, and whether a track that plays once stands at its end.
struct AudioPlayerState {
    bool playing = false;
    bool completed = false;
    bool operator==(const AudioPlayerState&) const = default;
};
Q_DECLARE_METATYPE(AudioPlayerState)

// One audio player for one streamed source. Whoever starts setUrl keeps the player's shared pointer
// until it completes; dispose() makes a running setUrl fail, and no signal comes after it.
class IAudioPlayer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using QObject::QObject;

    // Opens an http(s) address with these request headers; "Authorization" reaches only the
    // configured server's origin. Fails when nothing can be played from it. Once per player.
    virtual QCoro::Task<Result<void>> setUrl(QUrl url, Headers headers = {}) = 0;
    // Before or after setUrl.
    virtual void setLoopMode(AudioLoopMode mode) = 0;
    // Clamped to 0..1; before or after setUrl.
    virtual void setVolume(double volume) = 0;
    // After a completed track, from its beginning.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 positionMs) = 0;

    virtual qint64 positionMs() const = 0;
    virtual qint64 durationMs() const = 0; // 0 while unknown
    virtual AudioPlayerState state() const = 0;

    // Releases the player for good.
    virtual void dispose() = 0;

signals:
    void positionChanged(qint64 positionMs);
    // Only known lengths.
    void durationChanged(qint64 durationMs);
    void stateChanged(AudioPlayerState state);
};

// The platform's audio players: a new one for each source.
class IAudioPlayerFactory {
public:
    virtual ~IAudioPlayerFactory() = default;
    virtual std::shared_ptr<IAudioPlayer> create() = 0;
};
