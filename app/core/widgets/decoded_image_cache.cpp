/*
 * Decodes run on a private thread pool, while the maps, queue and counters are used on the cache's
 * own thread. After a miss in lookup, a view calls decode, which joins or creates a Pending, and
 * pump hands queued ones to the pool. The worker runs the static decodeFile and posts its image
 * back to finish, which stores it, calls the waiters and pumps again. m_entries, m_order and
 * m_bytes must change together, since an entry holds its key's place in the list and counts
 * towards the bytes.
 */
#include "core/widgets/decoded_image_cache.h"

#include <QImageReader>
#include <QMetaObject>

#include <algorithm>

// A cropped 100 × 50 request for /a.png without an overlay gives "100x50c//a.png"; fitted, it has
// "f" in place of "c" and is a separate picture.
QString DecodeRequest::key() const {
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height()) +
           (crop ? QLatin1Char('c') : QLatin1Char('f')) + overlayKey + QLatin1Char('/') + path;
}

bool DecodedImageCache::Pending::wanted() const {
    return std::any_of(waiters.cbegin(), waiters.cend(), [](const Waiter& w) { return w.wanted(); });
}

DecodedImageCache::DecodedImageCache(qint64 byteBound, int decoders, QObject* parent)
    : QObject(parent)
    , m_byteBound(std::max<qint64>(0, byteBound))
    , m_decoders(std::max(1, decoders)) {
    m_workers.setMaxThreadCount(m_decoders);
}

DecodedImageCache::~DecodedImageCache() {
    // The token goes first, so that a worker which finishes later returns without posting. The
    // wait is still needed, because a running worker holds a plain pointer to this cache.
    m_alive.reset();
    m_queue.clear();
    m_workers.waitForDone();
}

qint64 DecodedImageCache::costOf(const QImage& image) {
    // An entry of a picture that could not be decoded still takes its key's room.
    return std::max<qint64>(image.sizeInBytes(), 256);
}

std::optional<QImage> DecodedImageCache::lookup(const DecodeRequest& request) {
    const auto it = m_entries.find(request.key());
    if (it == m_entries.end())
        return std::nullopt;
    // Splicing relinks the list node without copying it, so the iterator kept in the entry stays
    // valid.
    m_order.splice(m_order.begin(), m_order, it->order);
    return it->image;
}

void DecodedImageCache::setByteBound(qint64 bytes) {
    // A negative bound becomes 0, which keeps nothing, as an entry costs at least 256 bytes.
    m_byteBound = std::max<qint64>(0, bytes);
    evictBeyondBound();
}

void DecodedImageCache::insert(const QString& key, const QImage& image) {
    const auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        // The old entry leaves with its own cost before the new one is weighed, so it is gone even
        // when the new picture is too large to keep.
        m_bytes -= costOf(it->image);
        m_order.erase(it->order);
        m_entries.erase(it);
    }
    // A picture larger than the whole bound is shown but not kept.
    if (costOf(image) > m_byteBound)
        return;
    m_order.push_front(key);
    m_entries.insert(key, Entry{image, m_order.begin()});
    m_bytes += costOf(image);
    evictBeyondBound();
}

void DecodedImageCache::evictBeyondBound() {
    while (m_bytes > m_byteBound && !m_order.empty()) {
        const QString oldest = m_order.back();
        m_order.pop_back();
        const auto it = m_entries.find(oldest);
        if (it == m_entries.end())
            continue;
        m_bytes -= costOf(it->image);
        m_entries.erase(it);
    }
}

void DecodedImageCache::decode(const DecodeRequest& request, QObject* context, std::weak_ptr<const void> interest,
                               std::function<void(const QImage&)> done) {
    const QString key = request.key();
    // A running decode stays in m_pending until finish, so a late caller for the same key joins it
    // too.
    std::shared_ptr<Pending> pending = m_pending.value(key);
    if (!pending) {
        pending = std::make_shared<Pending>();
        pending->request = request;
        pending->key = key;
        m_pending.insert(key, pending);
        m_queue.push_back(pending);
    }
    pending->waiters.push_back(Waiter{context, std::move(interest), std::move(done)});
    pump();
}

void DecodedImageCache::pump() {
    while (m_running < m_decoders && !m_queue.empty()) {
        std::shared_ptr<Pending> next = m_queue.front();
        m_queue.pop_front();
        // Its key must leave m_pending as well, or a later request would join a job that is no
        // longer queued.
        if (!next->wanted()) {
            m_pending.remove(next->key);
            continue;
        }
        ++m_running;
        ++m_started;
        const DecodeRequest request = next->request;
        const std::weak_ptr<int> alive = m_alive;
        m_workers.start([this, alive, request, next] {
            const QImage image = decodeFile(request);
            if (alive.expired())
                return;
            // The queued call brings the result to this object's thread, so finish needs no lock.
            // The token is tested again there, as the cache may have begun to go in the meantime.
            QMetaObject::invokeMethod(
                this,
                [this, alive, next, image] {
                    if (!alive.expired())
                        finish(next, image);
                },
                Qt::QueuedConnection);
        });
    }
}

void DecodedImageCache::finish(const std::shared_ptr<Pending>& pending, const QImage& image) {
    // The slot is freed, the job removed and the picture stored before the callbacks run, so a
    // callback may itself call lookup or decode.
    --m_running;
    const auto it = m_pending.find(pending->key);
    if (it != m_pending.end() && it.value() == pending)
        m_pending.erase(it);
    insert(pending->key, image);
    std::vector<Waiter> waiters;
    waiters.swap(pending->waiters);
    for (const Waiter& waiter : waiters)
        if (waiter.wanted())
            waiter.done(image);
    pump();
}

QImage DecodedImageCache::decodeFile(const DecodeRequest& request) {
    QImageReader reader(request.path);
    reader.setAutoTransform(true);
    QSize original = reader.size();
    // The reader reports the stored size; a picture turned by its orientation tag is read turned.
    if (original.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        original.transpose();
    const QSize wanted = request.size;
    QRect crop;
    if (original.isValid() && !wanted.isEmpty()) {
        // A 400 × 200 file wanted at 100 × 100 is read at 200 × 100 when cropped, with the crop
        // starting at x = 50, and at 100 × 50 when fitted. A very flat picture keeps at least one
        // pixel each way.
        const QSize scaled = original.scaled(wanted, request.crop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio)
                                 .expandedTo(QSize(1, 1));
        // The reader scales before it turns the picture, so a turned picture's size is swapped
        // back to the stored orientation.
        if (scaled != original)
            reader.setScaledSize(reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                                     ? scaled.transposed()
                                     : scaled);
        if (request.crop)
            crop = QRect(QPoint((scaled.width() - wanted.width()) / 2, (scaled.height() - wanted.height()) / 2),
                         wanted.boundedTo(scaled));
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // The intersection keeps the cut inside the pixels really read, should the reader return
    // another size.
    if (!crop.isNull() && crop.size() != image.size())
        image = image.copy(crop.intersected(image.rect()));
    // In the format the renderer draws without converting it on the interface thread.
    if (image.hasAlphaChannel()) {
        if (image.format() != QImage::Format_ARGB32_Premultiplied)
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
    } else if (image.format() != QImage::Format_RGB32) {
        image.convertTo(QImage::Format_RGB32);
    }
    // The overlay comes after the conversion, so it paints on one of the two formats above.
    // Without a logical size, one unit is one pixel.
    if (request.overlay)
        request.overlay(image, request.logicalSize.isEmpty() ? QSizeF(image.size()) : request.logicalSize);
    return image;
}
