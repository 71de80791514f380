#pragma once

#include "core/cache/kt_cache_manager.h"

#include <QHash>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <functional>
#include <list>
#include <memory>

class MapTileWorker;

struct MapTileStoreConfig {
    // The disk cache of tiles: its own folder, bounds and clock. It sends only the headers a request
    // gives (never the sign-in token).
    KtCacheConfig cache;
    // Decoded tiles kept in memory, the least recently used dropped first.
    int memoryTiles = 256;

    // The application's: "map_tiles" under the user's cache folder, 7 days, 4000 tiles and 200 MB,
    // tiles of at most 1 MB, 4 downloads.
    static MapTileStoreConfig application();
};

// Map tiles for every map of the process: from memory, else from the disk cache, else downloaded.
// Disk, network and decoding (with the tile colour) happen on a worker thread of the store's own,
// never on the interface thread; what comes back is a tile ready to be drawn.
class MapTileStore : public QObject {
    Q_OBJECT
public:
    using Headers = KtCacheManager::Headers;
    // A null image: the tile could not be had (a failed download, a body that is no image, ...).
    using Done = std::function<void(const QImage& tile)>;

    explicit MapTileStore(MapTileStoreConfig config = MapTileStoreConfig::application(), QObject* parent = nullptr);
    ~MapTileStore() override;

    const MapTileStoreConfig& config() const { return m_config; }

    // The decoded tile in this tint when it is in memory (it then counts as just used), else a null image.
    QImage cached(const QUrl& url, const QColor& tint = QColor());
    // Fetches a tile and brings it into the map colours and the tint; `done` runs on the interface
    // thread, unless `context` has gone meanwhile. A tile still waiting for a download slot when
    // `interest` has expired is not downloaded.
    void fetch(const QUrl& url, const Headers& headers, const QColor& tint, std::weak_ptr<void> interest,
               QObject* context, Done done);

    int memoryCount() const { return int(m_memory.size()); }
    // Fetches handed to the worker over the store's life (memory hits are not counted).
    int fetchCount() const { return m_fetches; }

signals:
    void fetchSettled(); // one fetch ended, one way or another

private:
    void remember(const QString& key, const QImage& tile);
    static QString memoryKey(const QUrl& url, const QColor& tint);
    void finished(quint64 ticket, const QImage& tile);

    struct Waiting {
        QString key;
        QPointer<QObject> context;
        bool hasContext = false;
        Done done;
    };

    MapTileStoreConfig m_config;
    QThread m_thread;
    MapTileWorker* m_worker = nullptr;
    quint64 m_nextTicket = 1;
    QHash<quint64, Waiting> m_waiting;
    int m_fetches = 0;
    // Least recently used first.
    std::list<QString> m_order;
    struct Remembered {
        QImage tile;
        std::list<QString>::iterator place;
    };
    QHash<QString, Remembered> m_memory;
};

// Lives on the store's thread: the disk cache and the decoding.
class MapTileWorker : public QObject {
    Q_OBJECT
public:
    explicit MapTileWorker(KtCacheConfig config)
        : m_config(std::move(config)) {}

    // On the worker thread.
    void fetch(quint64 ticket, QUrl url, KtCacheManager::Headers headers, QColor tint, std::weak_ptr<void> interest);
    // On the worker thread as it ends: pending index changes reach the disk.
    void shutdown();
    // Reads a tile file and brings it into the tile colour and the tint; null when it is no image.
    static QImage decode(const QString& path, const QColor& tint);

signals:
    void fetched(quint64 ticket, QImage tile);

private:
    QCoro::Task<void> run(quint64 ticket, QUrl url, KtCacheManager::Headers headers, QColor tint,
                          std::weak_ptr<void> interest);

    KtCacheConfig m_config;
    std::shared_ptr<KtCacheManager> m_cache;
};
