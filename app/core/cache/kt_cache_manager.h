#pragma once

#include "core/cache/cache_interest.h"
#include "core/services/clock.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QCoroTask>
#include <QElapsedTimer>

#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// Raised by the file cache when a file cannot be given (download failed, folder refused, disk error).
// The message never holds a public-link password.
class CacheError : public std::runtime_error {
public:
    explicit CacheError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// A queued request given up because every view that asked for it has gone; not a failure worth a log.
class CacheRequestDropped : public CacheError {
public:
    using CacheError::CacheError;
};

struct KtCacheConfig {
    static inline const QString kKey = QStringLiteral("kestrineKey");
    QString folder;                           // empty: "kestrineKey" in the application's cache folder
    qint64 maxAgeMs = 7LL * 24 * 3600 * 1000; // 7 days
    int maxEntries = 300;
    // Set: the stored files together stay within this many bytes, the least recently used dropped first.
    qint64 maxBytes = 0;
    // Set: a body longer than this is refused as it comes (not read further, never kept).
    qint64 maxBodyBytes = 0;
    int maxConcurrentDownloads = 10;
    std::shared_ptr<IClock> clock; // empty: the system clock
    // Time to connect and send the request, then the longest silence of the server; empty: the HTTP
    // layer's limits. A stalled server must not keep a download slot for good.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> inactivityTimeout;
    // Set: a downloaded body it refuses is not stored and the request fails (a tile cache keeps
    // only images, never an error page answered with 200).
    std::function<bool(const QByteArray& body)> acceptBody;
};

// The application's one file cache of server images. Entries are keyed by their address without the
// public-link password, stored as files in a folder private to the user, with a JSON index beside them;
// files of the folder that the index does not list (left by a crash) are removed when it is read.
// Downloads run over a connection of the cache's own, at most maxConcurrentDownloads at a time; only a
// whole body is kept (never one that a transfer error or a short Content-Length cut off).
class KtCacheManager : public QObject, public std::enable_shared_from_this<KtCacheManager> {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    static inline const QString kIndexFileName = QStringLiteral("kestrineKey.json");
    // Changes to the index reach the disk at most this often (and at once on clear and shutdown).
    static constexpr int kIndexWriteDelayMs = 1000;

    explicit KtCacheManager(KtCacheConfig config = {});
    ~KtCacheManager() override;

    // The process-wide cache, made on first use.
    static std::shared_ptr<KtCacheManager> instance();
    static QString defaultFolder();
    // The key of an address: the full address without "pw" query items.
    static QString cacheKey(const QUrl& url);

    QString folderPath() const { return m_config.folder; }
    const KtCacheConfig& config() const { return m_config; }

    // The local file of the address: the stored one while current, else downloaded with the headers.
    // Requests for one address share one download.
    QCoro::Task<QString> getSingleFile(QUrl url, Headers headers, CacheInterest interest = {});
    QCoro::Task<void> removeFile(QUrl url);
    // Drops every entry and its file.
    QCoro::Task<void> emptyCache();

    int entryCount();
    // Bytes of the files the index lists.
    qint64 storedBytes();
    int activeDownloads() const { return m_active; }
    int peakDownloads() const { return m_peak; }
    // Requests waiting for a download slot.
    int queuedDownloads() const { return int(m_queue.size()); }
    // Downloads started over the cache's lifetime.
    int startedDownloads() const { return m_started; }
    // Writes pending index changes now.
    void flushIndex();

    // Makes the folder (mode 0700) or checks the existing one: refused when it is a symbolic link, not
    // a folder, or owned by another user. Returns an error text, empty on success.
    static QString ensurePrivateFolder(const QString& path);

private:
    struct Entry {
        QString file; // name inside the folder
        qint64 storedAt = 0;
        qint64 touchedAt = 0;
        qint64 length = 0;
    };

    // One download and everyone waiting for it.
    struct Pending {
        QUrl url;
        QString key;
        Headers headers;
        std::vector<CacheInterest> interests;
        std::vector<std::coroutine_handle<>> waiters;
        bool done = false;
        bool dropped = false;
        QString path;
        QString error;
        bool wanted() const;
    };
    struct PendingAwaiter {
        KtCacheManager* cache;
        std::shared_ptr<Pending> pending;
        bool await_ready() const noexcept { return pending->done; }
        void await_suspend(std::coroutine_handle<> handle) { pending->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };

    qint64 now() const { return m_config.clock->nowMs(); }
    void loadIndex();
    void sweepUnlisted();
    void saveIndex();
    void scheduleSave();
    void dropEntry(const QString& key);
    void enforceLimits();
    bool isCurrent(const Entry& entry) const;
    QString filePath(const QString& name) const;
    void pumpQueue();
    void finish(const std::shared_ptr<Pending>& pending);
    QCoro::Task<void> runDownload(std::shared_ptr<Pending> pending);
    QCoro::Task<QString> download(QUrl url, QString key, Headers headers);

    KtCacheConfig m_config;
    QNetworkAccessManager m_network;
    QHash<QString, Entry> m_index;
    bool m_indexLoaded = false;
    bool m_indexDirty = false;
    QTimer m_saveTimer;
    QElapsedTimer m_lastWrite;
    int m_active = 0;
    int m_peak = 0;
    int m_started = 0;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    std::deque<std::shared_ptr<Pending>> m_queue;
};
