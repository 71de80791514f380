#pragma once

#include "core/video_controller/app_video_controller.h"
#include "core/video_controller/mpv_core.h"

#include <QString>

#include <optional>

// The controller over a libmpv player.
class VideoPlayerAppVideoController : public AppVideoController {
    Q_OBJECT
public:
    enum class SourceKind { Network, File };

    VideoPlayerAppVideoController(SourceKind kind, QString source, Headers headers,
                                  VideoPlayerOptions options);
    ~VideoPlayerAppVideoController() override;

    AppVideoValue value() const override { return m_value; }
    QCoro::Task<Result<void>> initialize() override;
    void play() override;
    void pause() override;
    void seekTo(qint64 positionMs) override;
    void setVolume(double volume) override;
    void dispose() override;
    // Switches repeating the source at its end on or off, before or after initialize.
    void setLooping(bool looping);

    // The player, for the view that draws it; empty before initialize and after dispose.
    std::shared_ptr<MpvCore> core() const { return m_core; }
    // The headers the player sends: never "Authorization" (the stream relay adds it for the server).
    Headers requestHeaders() const { return m_headers; }
    double volume() const { return m_volume; }

signals:
    // The opening has an outcome (m_loadError); initialize() resumes on the first one only.
    void loadSettled();

private slots:
    void drainEvents();

private:
    void takeValue();
    void releasePlayer();
    void closeRelay();
    void settleLoad(std::optional<QString> error);

    SourceKind m_kind;
    QString m_source;
    Headers m_headers;
    // The server's origin and the "Authorization" value for it, given only to the stream relay.
    QUrl m_origin;
    QByteArray m_authorization;
    // The loopback address the player opened, while the relay serves it.
    QUrl m_proxied;
    VideoPlayerOptions m_options;
    std::shared_ptr<MpvCore> m_core;
    bool m_listening = false;
    bool m_loaded = false;
    bool m_initializing = false;
    // What the opening came to while initialize() waits: nothing yet, success (no error) or an error.
    bool m_loadSettled = false;
    std::optional<QString> m_loadError;

    // Last readings of the player.
    bool m_paused = true;
    bool m_eof = false;
    double m_timePos = 0;
    double m_duration = 0;
    double m_aspect = 0;
    double m_volume = 1.0;
    AppVideoValue m_value;
};
