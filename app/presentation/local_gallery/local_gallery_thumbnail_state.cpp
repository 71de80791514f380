/*
 * Resolves a path to a thumbnail status and its bytes. An empty path is an error at once, a cache
 * hit is shown directly, and otherwise the state is loading until the cache answers. Empty bytes
 * mean failure, also when they come from the cache.
 */
#include "presentation/local_gallery/local_gallery_thumbnail_state.h"

#include "core/di/service_locator.h"
#include "presentation/local_gallery/local_thumbnail_cache.h"

#include <QPointer>

LocalGalleryThumbnailState::LocalGalleryThumbnailState(QObject* parent)
    : LocalGalleryThumbnailState(sl().get<LocalThumbnailCache>(), parent) {}

LocalGalleryThumbnailState::LocalGalleryThumbnailState(std::shared_ptr<LocalThumbnailCache> cache,
                                                       QObject* parent)
    : QObject(parent)
    , m_cache(std::move(cache)) {}

LocalGalleryThumbnailState::~LocalGalleryThumbnailState() = default;

void LocalGalleryThumbnailState::show(Status status, QByteArray bytes) {
    if (status == m_status && bytes == m_bytes)
        return;
    m_status = status;
    m_bytes = std::move(bytes);
    emit statusChanged();
}

void LocalGalleryThumbnailState::setPath(const QString& path) {
    // The flag lets a first empty path through. It equals the initial m_path, so without the flag
    // the status would stay at loading instead of becoming an error.
    if (m_pathSet && path == m_path)
        return;
    m_pathSet = true;
    m_path = path;
    emit pathChanged();
    if (path.isEmpty()) {
        show(Status::Error, {});
        return;
    }
    if (const auto cached = m_cache->lookup(path)) {
        show(cached->isEmpty() ? Status::Error : Status::Loaded, *cached);
        return;
    }
    show(Status::Loading, {});
    // The callbacks can run after this object is deleted, when the QPointer reads as null.
    QPointer<LocalGalleryThumbnailState> self(this);
    m_cache->request(
        path, this, [self, path] { return self && self->m_path == path; },
        [self, path](const QByteArray& bytes) {
            if (self && self->m_path == path)
                self->show(bytes.isEmpty() ? Status::Error : Status::Loaded, bytes);
        });
}
