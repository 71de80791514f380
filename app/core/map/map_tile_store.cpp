/*
 * Loads map tiles on a thread of its own and keeps the decoded, tinted images in memory. fetch()
 * files the callback under a ticket and queues the work; the worker gets the file through the disk
 * cache, decodes it and emits the result, which finished() remembers and hands to the callback.
 * Calls cross between the threads as queued events, so the waiting list and the memory are touched
 * only on the store's side. The thread runs from the constructor to the destructor.
 */
#include "core/map/map_tile_store.h"

#include "core/map/map_tile_colour.h"
#include "core/platform/app_locations.h"
#include "core/widgets/cache_widget_loader.h"

#include <QImageReader>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMapTiles, "quillane.map.tiles")

MapTileStoreConfig MapTileStoreConfig::application() {
    MapTileStoreConfig config;
    config.cache.folder = AppLocations::cacheFolder() + QStringLiteral("/map_tiles");
    config.cache.maxAgeMs = 7LL * 24 * 3600 * 1000;
    config.cache.maxEntries = 4000;
    // A map tile is some tens of kilobytes: 200 MB holds the 4,000 of them many times over, and a
    // body of more than a megabyte is no tile.
    config.cache.maxBytes = 200LL * 1024 * 1024;
    config.cache.maxBodyBytes = 1024 * 1024;
    config.cache.maxConcurrentDownloads = 4;
    config.cache.connectTimeout = std::chrono::seconds(15);
    config.cache.inactivityTimeout = std::chrono::seconds(20);
    return config;
}

MapTileStore::MapTileStore(MapTileStoreConfig config, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config)) {
    KtCacheConfig cache = m_config.cache;
    // Only images are kept: an error page answered with 200 must not stand for a tile for a week.
    cache.acceptBody = [](const QByteArray& body) { return CacheWidgetLoader::hasImageSignature(body.left(16)); };
    m_worker = new MapTileWorker(std::move(cache));
    m_worker->moveToThread(&m_thread);
    // The signal comes from the thread as it ends, when its event loop no longer takes queued
    // calls. The direct connection runs shutdown() there and then, so the index is still written.
    connect(&m_thread, &QThread::finished, m_worker, &MapTileWorker::shutdown, Qt::DirectConnection);
    connect(m_worker, &MapTileWorker::fetched, this, &MapTileStore::finished, Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("map tiles"));
    m_thread.start();
}

MapTileStore::~MapTileStore() {
    m_thread.quit();
    // Only after the wait has the thread finished with the worker, so the delete must follow it.
    m_thread.wait();
    delete m_worker;
}

QString MapTileStore::memoryKey(const QUrl& url, const QColor& tint) {
    // The tint is part of the key, alpha included, so one tile in two tints is two entries and
    // going back to a tint finds its images again.
    const QString tone = tint.isValid() ? tint.name(QColor::HexArgb) : QString();
    return tone + QLatin1Char(' ') + KtCacheManager::cacheKey(url);
}

QImage MapTileStore::cached(const QUrl& url, const QColor& tint) {
    const QString key = memoryKey(url, tint);
    const auto it = m_memory.find(key);
    if (it == m_memory.end())
        return {};
    // Splicing moves the key to the recently used end without copying it, and the stored iterator
    // stays valid.
    m_order.splice(m_order.end(), m_order, it->place);
    return it->tile;
}

void MapTileStore::fetch(const QUrl& url, const Headers& headers, const QColor& tint, std::weak_ptr<void> interest,
                         QObject* context, Done done) {
    const quint64 ticket = m_nextTicket++;
    m_waiting.insert(ticket, Waiting{memoryKey(url, tint), context, context != nullptr, std::move(done)});
    ++m_fetches;
    MapTileWorker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, ticket, url, headers, tint, interest] { worker->fetch(ticket, url, headers, tint, interest); },
        Qt::QueuedConnection);
}

void MapTileStore::finished(quint64 ticket, const QImage& tile) {
    const Waiting waiting = m_waiting.take(ticket);
    // Failures are not remembered, so a later fetch tries the tile again.
    if (!tile.isNull())
        remember(waiting.key, tile);
    if (waiting.done && (!waiting.hasContext || waiting.context))
        waiting.done(tile);
    emit fetchSettled();
}

void MapTileStore::remember(const QString& key, const QImage& tile) {
    const auto it = m_memory.find(key);
    if (it != m_memory.end()) {
        it->tile = tile;
        m_order.splice(m_order.end(), m_order, it->place);
        return;
    }
    m_order.push_back(key);
    m_memory.insert(key, Remembered{tile, std::prev(m_order.end())});
    // The front is the key unused the longest. At least one tile is kept, so the one just added
    // survives a limit of 0.
    while (int(m_memory.size()) > std::max(1, m_config.memoryTiles)) {
        m_memory.remove(m_order.front());
        m_order.pop_front();
    }
}

void MapTileWorker::fetch(quint64 ticket, QUrl url, KtCacheManager::Headers headers, QColor tint,
                          std::weak_ptr<void> interest) {
    // Made on the first fetch and not in the constructor, so that it comes to life on the worker's
    // thread.
    if (!m_cache)
        m_cache = std::make_shared<KtCacheManager>(m_config);
    QCoro::connect(run(ticket, std::move(url), std::move(headers), tint, std::move(interest)), this, [] {});
}

void MapTileWorker::shutdown() {
    if (m_cache)
        m_cache->flushIndex();
}

QImage MapTileWorker::decode(const QString& path, const QColor& tint) {
    if (!CacheWidgetLoader::isImageFile(path))
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    return MapTileColour::applied(image, tint);
}

QCoro::Task<void> MapTileWorker::run(quint64 ticket, QUrl url, KtCacheManager::Headers headers, QColor tint,
                                     std::weak_ptr<void> interest) {
    // The coroutine holds the cache itself, so the cache outlasts each wait below.
    auto cache = m_cache;
    QImage tile;
    try {
        auto task = cache->getSingleFile(url, headers, CacheInterest{std::move(interest), true});
        const QString path = co_await std::move(task);
        tile = decode(path, tint);
        if (tile.isNull()) {
            qCWarning(lcMapTiles) << "tile is no image, dropped:" << url.toString();
            // Without the removal the bad file would stay in the cache and could be served for
            // this address again.
            auto removal = cache->removeFile(url);
            co_await std::move(removal);
        }
    } catch (const CacheRequestDropped&) {
        // Left the kept area before its download started.
    } catch (const std::exception& e) {
        qCDebug(lcMapTiles) << "tile not loaded:" << e.what();
    }
    // Sent after a drop or a failure too, with a null image; otherwise the ticket would stay in
    // the waiting list and the tile would be loading for ever.
    emit fetched(ticket, tile);
}
