#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

// What a picture view asks to be decoded: a local file at the size it is shown in device pixels,
// either cropped from its centre to fill that size exactly or fitted within it; optionally with an
// overlay painted into it (PictureOverlay), which `overlayKey` names.
struct DecodeRequest {
    QString path;
    QSize size; // empty: the file's own size
    bool crop = true;
    QString overlayKey;
    std::function<void(QImage&, QSizeF)> overlay;
    QSizeF logicalSize; // the view's size, for the overlay

    QString key() const;
};

// Pictures decoded from local files, shared by every view that shows them for the whole run: bounded
// by bytes, least recently used out (a view that shows a picture keeps it alive on its own). Decodes
// run on workers of their own, one at a time per picture however many views ask for it, and are
// handed to them a few at a time: a decode that nobody waits for any more when its turn comes (its
// views scrolled on to other pictures) is dropped without running.
class DecodedImageCache : public QObject {
    Q_OBJECT
public:
    // Several screens of gallery tiles (a tile of 167 × 167 pixels takes 109 KiB).
    static constexpr qint64 kDefaultByteBound = 32LL * 1024 * 1024;
    static constexpr int kDefaultDecoders = 2;

    explicit DecodedImageCache(qint64 byteBound = kDefaultByteBound, int decoders = kDefaultDecoders,
                               QObject* parent = nullptr);
    ~DecodedImageCache() override;

    // The cached picture (a null image: the file could not be decoded), or nothing.
    std::optional<QImage> lookup(const DecodeRequest& request);
    // Decodes an uncached picture; done runs on this thread with the result while context lives and
    // interest has not expired (a view drops its interest when it shows something else).
    void decode(const DecodeRequest& request, QObject* context, std::weak_ptr<const void> interest,
                std::function<void(const QImage&)> done);

    qint64 byteBound() const { return m_byteBound; }
    void setByteBound(qint64 bytes);
    qint64 bytesUsed() const { return m_bytes; }
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    int decodesStarted() const { return m_started; }
    int decodesRunning() const { return m_running; }
    int decodesQueued() const { return static_cast<int>(m_queue.size()); }

    // The worker's job: the file read at the request's size (cropped from its centre when asked).
    static QImage decodeFile(const DecodeRequest& request);

private:
    struct Entry {
        QImage image;
        std::list<QString>::iterator order;
    };
    struct Waiter {
        QPointer<QObject> context;
        std::weak_ptr<const void> interest;
        std::function<void(const QImage&)> done;
        bool wanted() const { return context && !interest.expired(); }
    };
    struct Pending {
        DecodeRequest request;
        QString key;
        std::vector<Waiter> waiters;
        bool wanted() const;
    };

    void insert(const QString& key, const QImage& image);
    void evictBeyondBound();
    void pump();
    void finish(const std::shared_ptr<Pending>& pending, const QImage& image);
    static qint64 costOf(const QImage& image);

    qint64 m_byteBound;
    int m_decoders;
    QHash<QString, Entry> m_entries;
    std::list<QString> m_order; // most recently used first
    qint64 m_bytes = 0;
    QHash<QString, std::shared_ptr<Pending>> m_pending; // queued or running, by key
    std::list<std::shared_ptr<Pending>> m_queue;         // not started yet, oldest first
    QThreadPool m_workers;
    int m_started = 0;
    int m_running = 0;
    // Alive as long as this cache: a decode that ends after it does not come back.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
