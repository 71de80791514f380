#pragma once

#include "core/error/result.h"
#include "core/network/url_privacy.h"
#include "core/video_controller/app_video_value.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

struct VideoPlayerOptions {
    // Empty: video is drawn by an AppVideoView; "null" decodes without showing (tests, audio only).
    QString videoOutput;
    // Empty: the player's default audio output.
    QString audioOutput;
    // The only origin that gets an "Authorization" header (the configured server when empty).
    UrlPrivacy::OriginProvider trustedOrigin;
    // Sound only: no video track is decoded (nor a cover picture of an audio file), nothing is drawn.
    bool audioOnly = false;
    // At its end the source starts again from the beginning, without ever completing.
    bool loopOne = false;
};

// A small observable video controller for the screens; listeners hear valueChanged after each change.
class AppVideoController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen's state holder")
    Q_PROPERTY(AppVideoValue value READ value NOTIFY valueChanged)
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // An HTTP(S) or HLS address with the request headers it needs.
    static std::unique_ptr<AppVideoController> network(const QUrl& url, Headers headers = {},
                                                       VideoPlayerOptions options = {});
    // A file on this computer.
    static std::unique_ptr<AppVideoController> file(const QString& path, VideoPlayerOptions options = {});

    using QObject::QObject;

    virtual AppVideoValue value() const = 0;
    // Prepares the player; fails when the source cannot be opened.
    virtual QCoro::Task<Result<void>> initialize() = 0;
    Q_INVOKABLE virtual void play() = 0;
    Q_INVOKABLE virtual void pause() = 0;
    Q_INVOKABLE virtual void seekTo(qint64 positionMs) = 0;
    // Clamped to 0..1.
    Q_INVOKABLE virtual void setVolume(double volume) = 0;
    // Stops listening and releases the player; the value stays as it was.
    Q_INVOKABLE virtual void dispose() = 0;

signals:
    void valueChanged();
};
