#pragma once

#include "core/error/result.h"
#include "core/video_controller/app_video_controller.h"
#include "domain/global_gallery/gallery_entities.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// The server video the viewer shows: which address is opened, in which order and with which header,
// the video information (and with it the quality choice), the Full HD request and the end of playback.
// One per shown video; its player goes with it. The video information's diagnostic line goes to the
// application logger's category at debug level.
class MediaViewerVideoState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The file as the viewer session gives it: id, hlsUrl ("" when none), fileUrl.
    Q_PROPERTY(QVariantMap file READ file WRITE setFile NOTIFY fileChanged)
    Q_PROPERTY(AppVideoController* controller READ controller NOTIFY changed)
    Q_PROPERTY(bool opened READ opened NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool hasVideoInfo READ hasVideoInfo NOTIFY changed)
    // -1: Auto (adaptive).
    Q_PROPERTY(int selectedHeight READ selectedHeightOrAuto NOTIFY changed)
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY valueChanged)
public:
    using Headers = AppVideoController::Headers;
    struct Deps {
        std::function<QCoro::Task<Result<VideoInfoEntity>>(qint64)> videoInfo;
        std::function<QCoro::Task<Result<VideoQualityRequestResult>>(qint64)> requestHd;
        std::function<QCoro::Task<std::optional<QString>>()> token;
        std::function<std::unique_ptr<AppVideoController>(QUrl, Headers)> players;
    };
    // What the quality sheet's Full HD control shows.
    enum class HdControl { None, Processing, Button };
    Q_ENUM(HdControl)

    // For QML: the use cases and the token store of the service locator, players drawn by AppVideoView.
    explicit MediaViewerVideoState(QObject* parent = nullptr);
    MediaViewerVideoState(Deps deps, QObject* parent = nullptr);
    ~MediaViewerVideoState() override;

    // The addresses to try, in order: the chosen tier (when a height is chosen and the information is
    // loaded), the item's stream, the item's file; empty ones are left out.
    static QStringList sourceCandidates(std::optional<qint64> selectedHeight,
                                        const std::optional<VideoInfoEntity>& info, const QString& hlsUrl,
                                        const QString& fileUrl);
    // The single "Authorization" header for a stored token, else none.
    static Headers headersFor(const std::optional<QString>& token);
    // The HD status a Full HD request's answer stands for.
    static HdStatus hdStatusAfter(VideoQualityRequestResult answer);
    // The diagnostic line of a loaded video information (no address, no header in it).
    static QString infoLine(qint64 id, const VideoInfoEntity& info);
    // The sheet's rows under Auto: one per height, highest first, duplicates kept; each a map of
    // label, height (-1 for Auto) and selected.
    static QVariantList qualityRows(const VideoInfoEntity& info, std::optional<qint64> currentHeight,
                                    const QString& autoLabel);
    static HdControl hdControl(const VideoInfoEntity& info);

    QVariantMap file() const { return m_file; }
    // The first file starts the view: the stream opens on Auto at 0 while the information loads.
    void setFile(const QVariantMap& file);
    AppVideoController* controller() const { return m_player.get(); }
    bool opened() const { return m_opened; }
    bool failed() const { return m_failed; }
    bool asVisitor() const { return m_asVisitor; }
    bool hasVideoInfo() const { return m_videoInfo.has_value(); }
    const std::optional<VideoInfoEntity>& videoInfo() const { return m_videoInfo; }
    std::optional<qint64> selectedHeight() const { return m_selectedHeight; }
    int selectedHeightOrAuto() const { return m_selectedHeight ? int(*m_selectedHeight) : -1; }
    double aspectRatio() const;

    // The sheet's contents for the information held now: rows (see qualityRows) and hd (HdControl).
    Q_INVOKABLE QVariantMap qualitySheet(const QString& autoLabel) const;
    // Another rendition (-1: Auto); the same choice does nothing. Reopens at the current position.
    Q_INVOKABLE void switchQuality(int height);
    void switchQuality(std::optional<qint64> height);
    // Asks the server for a Full HD rendition; the answer changes only the HD status.
    Q_INVOKABLE void requestHd();
    // Leaving: the player is released and late answers are dropped.
    Q_INVOKABLE void release();

signals:
    void fileChanged();
    void changed();
    void valueChanged();
    // Playback reached the end; once per opened player.
    void videoEnded();

private:
    static QCoro::Task<void> loadVideoInfo(QPointer<MediaViewerVideoState> self, Deps deps, qint64 id);
    static QCoro::Task<void> openForCurrentSelection(QPointer<MediaViewerVideoState> self, Deps deps,
                                                     QStringList candidates, qint64 startAtMs,
                                                     quint64 generation, bool asVisitor);
    static QCoro::Task<bool> tryOpen(QPointer<MediaViewerVideoState> self, Deps deps, QUrl url,
                                     Headers headers, qint64 startAtMs, quint64 generation);
    static QCoro::Task<void> sendHdRequest(QPointer<MediaViewerVideoState> self, Deps deps, qint64 id);
    void startOpen(qint64 startAtMs);
    void onPlayerUpdate();
    void dropPlayer();
    qint64 mediaId() const;

    Deps m_deps;
    QVariantMap m_file;
    bool m_started = false;
    // The file is a visitor's (a public link's, VisitorAddresses): opened without the token, so
    // without the relay, and no video information or Full HD request goes to the signed-in server.
    bool m_asVisitor = false;
    std::unique_ptr<AppVideoController> m_player;
    bool m_opened = false;
    bool m_failed = false;
    bool m_endReported = false;
    std::optional<VideoInfoEntity> m_videoInfo;
    std::optional<qint64> m_selectedHeight;
    // Grows with every open and with leaving, so a late open never installs its player.
    quint64 m_generation = 0;
};
