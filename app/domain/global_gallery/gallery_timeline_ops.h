#pragma once

#include "domain/global_gallery/gallery_entities.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

// Pure operations on the loaded gallery tree and the timeline skeleton. Inputs are never changed; parts
// that an operation leaves alone are shared with the input (the lists are implicitly shared).
class GalleryTimelineOps {
public:
    // Matches years, months and days by number, keeps the existing totals, never re-sorts; a matched
    // day gets only those page files whose id it did not hold before.
    static GalleryTree merge(const GalleryTree& existing, const GalleryTree& page);

    // The tree without the given files; each day, month and year total is lowered by the files
    // removed under it (the server's counts stay, less what went), and groups left without a loaded
    // file are dropped.
    static GalleryTree removeFilesByIds(const GalleryTree& tree, const QSet<qint64>& ids);

    // The skeleton with each day lowered by the removed files the loaded tree held for it, and the
    // undated count by the removed undated ones.
    static GalleryTimelineSkeletonEntity
    removeFilesFromSkeleton(const GalleryTimelineSkeletonEntity& skeleton, const GalleryTree& tree,
                            const QSet<qint64>& ids);

    // Only the days within [start, end] (each end optional, both inclusive); the undated count is dropped.
    static GalleryTimelineSkeletonEntity
    clampSkeletonToDateRange(const GalleryTimelineSkeletonEntity& skeleton,
                             const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);

    static GalleryTree mapFiles(const GalleryTree& tree,
                                const std::function<MediaFilePtr(const MediaFilePtr&)>& fn);
    static GalleryTree applyFlags(const GalleryTree& tree, const QHash<qint64, MediaFlagEntity>& flags);
    static GalleryTree applyEdits(const GalleryTree& tree, const QHash<qint64, MediaFilePtr>& edited);

    // The URL with the query parameter "v" set to the version (an empty text stays empty).
    static QString withCacheBust(const QString& url, qint64 version);

    // The first file with that id in list order, or null.
    static MediaFilePtr findFileById(const GalleryTree& tree, qint64 id);

    static int dayKey(int year, int month, int day) { return year * 10000 + month * 100 + day; }
    // Local midnight of a calendar day; out-of-range months and days roll over into the next ones.
    static QDateTime localMidnight(int year, int month, int day);
};

// The merge of the partner pages: like GalleryTimelineOps::merge, but a matched day gets every page file.
GalleryTree mergeGalleryTree(const GalleryTree& existing, const GalleryTree& page);
