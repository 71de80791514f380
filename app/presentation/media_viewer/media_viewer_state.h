#pragma once

#include "domain/global_gallery/gallery_entities.h"
#include "domain/global_gallery/media_file_entity.h"
#include "domain/media/media_exif_entity.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

// A collection of the viewer state with a revision. A handler never changes one in place: it builds
// the new value and replaces the whole collection, which takes a fresh revision, so a listener sees
// a change by comparing revisions. Two collections are equal when their contents are.
template <typename T> class Revised {
public:
    Revised() = default;
    explicit Revised(T value) : m_value(std::move(value)), m_revision(nextRevision()) {}

    const T& operator*() const { return m_value; }
    const T* operator->() const { return &m_value; }
    const T& value() const { return m_value; }
    quint64 revision() const { return m_revision; }
    bool operator==(const Revised& other) const { return m_value == other.m_value; }

private:
    static quint64 nextRevision() {
        static quint64 counter = 0;
        return ++counter;
    }
    T m_value{};
    quint64 m_revision = 0;
};

using IdSet = Revised<QSet<qint64>>;

template <typename T> Revised<T> revisedWith(const Revised<T>& set, qint64 id) {
    T copy = *set;
    copy.insert(id);
    return Revised<T>(std::move(copy));
}
template <typename T> Revised<T> revisedWithout(const Revised<T>& set, qint64 id) {
    T copy = *set;
    copy.remove(id);
    return Revised<T>(std::move(copy));
}
template <typename K, typename V> Revised<QHash<K, V>> revisedWith(const Revised<QHash<K, V>>& map, K key, V v) {
    QHash<K, V> copy = *map;
    copy.insert(key, std::move(v));
    return Revised<QHash<K, V>>(std::move(copy));
}

// One state of an opened viewer. `files` is a list of shared records: copying a state with 100,000
// files copies one list handle.
struct MediaViewerState {
    MediaFileList files;
    int currentIndex = 0;
    bool isFullscreen = true;
    IdSet favoritePendingIds;
    IdSet hiddenPendingIds;
    IdSet downloadPendingIds;
    IdSet editingPendingIds;
    Revised<QHash<qint64, MediaExifEntity>> exifByFileId;
    IdSet exifPendingIds;
    Revised<QHash<qint64, MediaFlagEntity>> confirmedFlags;
    Revised<QHash<qint64, MediaFilePtr>> editedFiles;
    Revised<QHash<qint64, QString>> localEditPaths;
    bool isSlideshowEnabled = false;
    IdSet movedOutIds;
    bool isLoadingAfter = false;
    bool isLoadingBefore = false;
    bool feedEndReached = false;
    bool feedStartReached = false;
    // Fixed for the life of the viewer.
    bool myCollectionOnly = false;
    bool readOnly = false;
    std::optional<qint64> sourceAlbumId;
    std::optional<QString> sourceAlbumName;
    bool canMove = false;
    bool canLoadAfter = false;
    bool canLoadBefore = false;

    bool isEmpty() const { return files.isEmpty(); }
    // Only when the list is not empty.
    const MediaFilePtr& currentFile() const { return files.at(currentIndex); }
    bool hasNextLoaded() const { return currentIndex < files.size() - 1; }
    bool hasNext() const { return hasNextLoaded() || (canLoadAfter && !feedEndReached); }
    bool hasPreviousLoaded() const { return currentIndex > 0; }
    bool hasPrevious() const { return currentIndex > 0 || (canLoadBefore && !feedStartReached); }

    bool operator==(const MediaViewerState&) const = default;
};
