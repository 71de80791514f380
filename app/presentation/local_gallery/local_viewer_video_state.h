#pragma once

#include "core/error/result.h"
#include "core/video_controller/app_video_controller.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// One video page of the local viewer: finds the file, opens a player for it and plays it at once;
// a missing or unplayable file shows as failed. The player goes with the page.
class LocalViewerVideoState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(AppVideoController* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY valueChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY valueChanged)
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY valueChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY valueChanged)
public:
    using FileLookup = std::function<QCoro::Task<Result<std::optional<QFileInfo>>>(QString)>;
    using PlayerFactory = std::function<std::unique_ptr<AppVideoController>(QString)>;

    // For QML: the file use case of the service locator and a player drawn by AppVideoView.
    explicit LocalViewerVideoState(QObject* parent = nullptr);
    LocalViewerVideoState(FileLookup lookup, PlayerFactory players, QObject* parent = nullptr);
    ~LocalViewerVideoState() override;

    // p ÷ d within 0..1 for a duration of at least 1 ms, else 0.
    static double progressFraction(qint64 positionMs, qint64 durationMs);
    // The fraction of the strip at x; nothing when the strip has no width.
    static std::optional<double> fractionAt(double x, double width);
    // round(d × fraction) ms, nothing for a duration of 0.
    static std::optional<qint64> seekTarget(qint64 durationMs, double fraction);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    AppVideoController* controller() const { return m_controller.get(); }
    bool failed() const { return m_failed; }
    bool ready() const { return m_controller && m_controller->value().isInitialized; }
    bool playing() const { return m_controller && m_controller->value().isPlaying; }
    double aspectRatio() const;
    double fraction() const;

    // A tap on the page: play when paused, pause when playing.
    Q_INVOKABLE void toggle();
    // A tap or drag on the seek strip at x of its width.
    Q_INVOKABLE void seekAt(double x, double width);

signals:
    void pathChanged();
    void controllerChanged();
    void failedChanged();
    void valueChanged();

private:
    static QCoro::Task<void> open(QPointer<LocalViewerVideoState> self, FileLookup lookup,
                                  PlayerFactory players, QString path, quint64 generation);
    void setFailed();
    void release();

    FileLookup m_lookup;
    PlayerFactory m_players;
    QString m_path;
    std::unique_ptr<AppVideoController> m_controller;
    bool m_failed = false;
    quint64 m_generation = 0;
};
