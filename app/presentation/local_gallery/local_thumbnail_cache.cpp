/*
 * Serves thumbnail bytes by path from a hash, with a recency list deciding what is evicted.
 * request() queues work, pump() starts it while slots are free, and run() awaits the loader,
 * stores the result and pumps again. The hash, the list and m_bytes must change together.
 */
#include "presentation/local_gallery/local_thumbnail_cache.h"

LocalThumbnailCache::LocalThumbnailCache(Loader loader, qint64 byteBound, int concurrentLoads,
                                         QObject* parent)
    : QObject(parent)
    , m_loader(std::move(loader))
    , m_byteBound(byteBound)
    , m_concurrentLoads(std::max(1, concurrentLoads)) {}

// An empty entry for a 10-character path costs 0 + 20 + 64 = 84, so failures count towards the
// bound too.
qint64 LocalThumbnailCache::costOf(const QString& path, const QByteArray& bytes) {
    // A failure still holds its key.
    return bytes.size() + path.size() * 2 + 64;
}

std::optional<QByteArray> LocalThumbnailCache::lookup(const QString& path) {
    const auto it = m_entries.find(path);
    if (it == m_entries.end())
        return std::nullopt;
    // Splicing relinks the node without invalidating iterators, so the stored order stays valid.
    m_order.splice(m_order.begin(), m_order, it->order);
    return it->bytes;
}

void LocalThumbnailCache::insert(const QString& path, const QByteArray& bytes) {
    // Two loads of one path may overlap; the later result wins.
    if (const auto old = m_entries.find(path); old != m_entries.end()) {
        m_bytes -= costOf(path, old->bytes);
        m_order.erase(old->order);
        m_entries.erase(old);
    }
    m_order.push_front(path);
    m_entries.insert(path, Entry{bytes, m_order.begin()});
    m_bytes += costOf(path, bytes);
    // The newest entry stays even when it alone is over the bound.
    while (m_bytes > m_byteBound && m_order.size() > 1) {
        // Copied, because pop_back() destroys the string in the list.
        const QString victim = m_order.back();
        m_order.pop_back();
        m_bytes -= costOf(victim, m_entries.value(victim).bytes);
        m_entries.remove(victim);
    }
}

void LocalThumbnailCache::request(const QString& path, QObject* context, StillWanted stillWanted, Done done) {
    m_queue.push_back(Pending{path, QPointer<QObject>(context), std::move(stillWanted), std::move(done)});
    pump();
}

void LocalThumbnailCache::pump() {
    while (m_running < m_concurrentLoads && !m_queue.empty()) {
        // Taken off the queue before its callbacks run, since they may call request() and re-enter
        // pump().
        Pending next = std::move(m_queue.front());
        m_queue.pop_front();
        if (!next.context || (next.stillWanted && !next.stillWanted()))
            continue;
        // Filled meanwhile by another view's load: no second load.
        if (auto cached = lookup(next.path)) {
            next.done(*cached);
            continue;
        }
        // Counted before run(), which lowers the count again when it finishes.
        ++m_running;
        ++m_loadsStarted;
        run(std::move(next));
    }
}

QCoro::Task<void> LocalThumbnailCache::run(Pending pending) {
    QPointer<LocalThumbnailCache> self(this);
    const QString path = pending.path;
    auto load = m_loader(path);
    const auto result = co_await std::move(load);
    if (!self)
        co_return;
    const QByteArray bytes = result.ok() && result.value() ? *result.value() : QByteArray();
    insert(path, bytes);
    // The slot is freed and the entry stored before done runs, so a request made from done sees
    // both.
    --m_running;
    if (pending.context)
        pending.done(bytes);
    pump();
}
