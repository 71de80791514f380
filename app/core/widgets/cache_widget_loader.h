#pragma once

#include "core/services/timer_scheduler.h"
#include "core/widgets/media_tracking_facade.h"
#include "domain/cache/cache_usecases.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>

// The loading side of CacheWidget: fetches one server image through the file cache, retries while the
// server may still be processing it, checks that the file is an image, and reloads when the processing
// tracker reports the media item done.
class CacheWidgetLoader : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(int maxRetries READ maxRetries WRITE setMaxRetries NOTIFY maxRetriesChanged)
    Q_PROPERTY(int retryInterval READ retryInterval WRITE setRetryInterval NOTIFY retryIntervalChanged)
    Q_PROPERTY(qint64 mediaId READ mediaId WRITE setMediaId NOTIFY mediaIdChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QUrl fileUrl READ fileUrl NOTIFY statusChanged)
public:
    enum class Status { Loading, Loaded, Error };
    Q_ENUM(Status)

    static constexpr int kDefaultRetryIntervalMs = 3000;

    explicit CacheWidgetLoader(QObject* parent = nullptr);
    ~CacheWidgetLoader() override;

    // Tests give the collaborators; otherwise they come from the service locator when first needed.
    void setDependencies(std::shared_ptr<GetFileCacheUsecase> getFile,
                         std::shared_ptr<EvictFileCacheUsecase> evict,
                         std::shared_ptr<MediaTrackingFacade> tracking);

    // The timers of the retry waits; the application's Qt timers unless a test gives a virtual clock.
    void setTimerScheduler(std::shared_ptr<ITimerScheduler> timers);

    QString url() const { return m_url; }
    void setUrl(const QString& url);
    int maxRetries() const { return m_maxRetries; }
    void setMaxRetries(int value);
    int retryInterval() const { return m_retryIntervalMs; }
    void setRetryInterval(int ms);
    // 0 or less: no media id.
    qint64 mediaId() const { return m_mediaId; }
    void setMediaId(qint64 id);
    Status status() const { return m_status; }
    QUrl fileUrl() const { return m_file.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_file); }
    QString filePath() const { return m_file; }
    int attempts() const { return m_attempt; }

    // The shown file could not be decoded: drop it from the cache and fetch it once more (once per
    // view); a second failure drops it without fetching, so nothing undecodable stays in the cache.
    Q_INVOKABLE void reportDecodeFailure();

    // True when the first bytes are those of an image format the client shows.
    static bool hasImageSignature(const QByteArray& head);
    static bool isImageFile(const QString& path);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void urlChanged();
    void maxRetriesChanged();
    void retryIntervalChanged();
    void mediaIdChanged();
    void statusChanged();

private:
    void resolveDependencies();
    void startLoad(bool full);
    QCoro::Task<void> runLoad(quint64 generation, bool full);
    QCoro::Task<std::optional<QString>> tryOneFile(quint64 generation);
    QCoro::Task<void> refetchAfterDecodeFailure(QString url, bool again);
    void registerForProcessing();
    // Lets go of the tracker; shownId is the media id the view showed (untracked even if never tracked).
    void dropRegistration(qint64 shownId);
    void setResult(Status status, const QString& file);

    QString m_url;
    int m_maxRetries = 2;
    int m_retryIntervalMs = kDefaultRetryIntervalMs;
    qint64 m_mediaId = 0;
    Status m_status = Status::Loading;
    QString m_file;
    bool m_complete = false;

    int m_attempt = 0;
    quint64 m_generation = 0;
    int m_refetchCount = 0;
    bool m_refetchPending = false;
    // The id this view subscribed for and whether it holds a share of its tracking.
    qint64 m_loadMediaId = 0;
    qint64 m_subscribedId = 0;
    bool m_holdsTracking = false;
    QMetaObject::Connection m_subscription;

    std::shared_ptr<GetFileCacheUsecase> m_getFile;
    std::shared_ptr<EvictFileCacheUsecase> m_evict;
    std::shared_ptr<MediaTrackingFacade> m_tracking;
    std::shared_ptr<ITimerScheduler> m_timers;
    bool m_resolved = false;
    // Alive while the current load is wanted; a queued download of a load given up is dropped.
    std::shared_ptr<int> m_interest;
};
