#pragma once

#include "core/error/result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <list>
#include <optional>

// The thumbnails of files on this computer, shared by every device-gallery view for the whole run: a
// path maps to its thumbnail bytes, or to an empty entry when it could not be made (never retried).
// Bounded by bytes, least recently used out; an evicted path loads again, a cached one never does.
// Loads wait in a queue that runs a few at once; a queued load nobody wants any more is dropped.
class LocalThumbnailCache : public QObject {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<Result<std::optional<QByteArray>>>(QString)>;
    // Asked when a queued load is about to start: false drops it.
    using StillWanted = std::function<bool()>;
    using Done = std::function<void(const QByteArray&)>;

    static constexpr qint64 kDefaultByteBound = 96LL * 1024 * 1024;
    static constexpr int kDefaultConcurrentLoads = 4;

    explicit LocalThumbnailCache(Loader loader, qint64 byteBound = kDefaultByteBound,
                                 int concurrentLoads = kDefaultConcurrentLoads, QObject* parent = nullptr);

    // The cached entry (empty bytes: a recorded failure), or nothing when the path is not cached.
    std::optional<QByteArray> lookup(const QString& path);
    // Queues a load of an uncached path; done runs with the result while context lives.
    void request(const QString& path, QObject* context, StillWanted stillWanted, Done done);

    qint64 bytesUsed() const { return m_bytes; }
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    int loadsStarted() const { return m_loadsStarted; }
    int loadsRunning() const { return m_running; }
    int loadsQueued() const { return static_cast<int>(m_queue.size()); }

private:
    struct Entry {
        QByteArray bytes;
        std::list<QString>::iterator order;
    };
    struct Pending {
        QString path;
        QPointer<QObject> context;
        StillWanted stillWanted;
        Done done;
    };

    void insert(const QString& path, const QByteArray& bytes);
    void pump();
    QCoro::Task<void> run(Pending pending);
    static qint64 costOf(const QString& path, const QByteArray& bytes);

    Loader m_loader;
    qint64 m_byteBound;
    int m_concurrentLoads;
    QHash<QString, Entry> m_entries;
    std::list<QString> m_order; // most recently used first
    qint64 m_bytes = 0;
    std::deque<Pending> m_queue;
    int m_running = 0;
    int m_loadsStarted = 0;
};
