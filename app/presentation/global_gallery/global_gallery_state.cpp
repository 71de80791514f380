/*
 * Compares, copies and queries the loaded gallery value. A change goes through copyWith, which
 * leaves its source untouched, so the old and the new value can be compared afterwards with
 * operator==. The selection is held as ids only: the selection queries walk the tree for the files
 * behind them and pass over an id whose file is not in the tree.
 */
#include "presentation/global_gallery/global_gallery_state.h"

namespace {
template <typename T> void take(T& field, const std::optional<T>& value) {
    if (value)
        field = *value;
}
// For fields that are optional themselves. With take, T would be deduced as the optional from the
// field but as the plain type from the change, which does not compile.
template <typename T> void takeOptional(std::optional<T>& field, const std::optional<T>& value) {
    if (value)
        field = *value;
}
// No figure for a count nobody gave, nor for one below zero (no count is).
QString countText(const std::optional<GalleryStatisticsEntity>& s, qint64 GalleryStatisticsEntity::*field) {
    return s && (*s).*field >= 0 ? QString::number((*s).*field) : QString();
}
} // namespace

bool GlobalGalleryLoaded::operator==(const GlobalGalleryLoaded& o) const {
    // Two empty trees are equal even when they share no data. Two filled trees built separately
    // differ, even with the same files in them.
    const bool sameItems = items.isSharedWith(o.items) || (items.isEmpty() && o.items.isEmpty());
    return sameItems && hasReachedMax == o.hasReachedMax && pagination == o.pagination &&
           isLoading == o.isLoading && isNextPageLoading == o.isNextPageLoading && mediaType == o.mediaType &&
           statistics == o.statistics && myStatistics == o.myStatistics && activeFilter == o.activeFilter &&
           (categories.isSharedWith(o.categories) || (categories.isEmpty() && o.categories.isEmpty())) &&
           isSelectionMode == o.isSelectionMode && selectedIds == o.selectedIds &&
           isBulkActionInProgress == o.isBulkActionInProgress && stackDissolved == o.stackDissolved &&
           skeleton == o.skeleton && isSkeletonLoading == o.isSkeletonLoading &&
           useSkeleton == o.useSkeleton && undatedNextPage == o.undatedNextPage &&
           undatedReachedMax == o.undatedReachedMax && isUndatedLoading == o.isUndatedLoading &&
           loadFailed == o.loadFailed;
}

GlobalGalleryLoaded GlobalGalleryLoaded::copyWith(const Changes& c) const {
    // The lists are implicitly shared, so this copies no files, and a list that c leaves out still
    // compares as shared with the source's.
    GlobalGalleryLoaded n = *this;
    take(n.items, c.items);
    take(n.hasReachedMax, c.hasReachedMax);
    takeOptional(n.pagination, c.pagination);
    take(n.isLoading, c.isLoading);
    take(n.isNextPageLoading, c.isNextPageLoading);
    take(n.mediaType, c.mediaType);
    takeOptional(n.statistics, c.statistics);
    takeOptional(n.myStatistics, c.myStatistics);
    take(n.activeFilter, c.activeFilter);
    take(n.categories, c.categories);
    take(n.isSelectionMode, c.isSelectionMode);
    take(n.selectedIds, c.selectedIds);
    take(n.isBulkActionInProgress, c.isBulkActionInProgress);
    take(n.stackDissolved, c.stackDissolved);
    takeOptional(n.skeleton, c.skeleton);
    take(n.isSkeletonLoading, c.isSkeletonLoading);
    take(n.undatedNextPage, c.undatedNextPage);
    take(n.undatedReachedMax, c.undatedReachedMax);
    take(n.isUndatedLoading, c.isUndatedLoading);
    take(n.loadFailed, c.loadFailed);
    return n;
}

GlobalGalleryLoaded GlobalGalleryLoaded::first(GalleryMediaType mediaType, bool useSkeleton,
                                               const std::optional<GalleryFilterModel>& filter) {
    GlobalGalleryLoaded s;
    s.isLoading = true;
    s.mediaType = mediaType;
    s.useSkeleton = useSkeleton;
    s.activeFilter = filter.value_or(GalleryFilterModel::defaults());
    return s;
}

// The filter picks the statistics and there is no fallback: with myCollectionOnly set and
// myStatistics absent, the text is empty even when the general totals are known.
QString GlobalGalleryLoaded::totalFiles() const {
    return countText(shownStatistics(), &GalleryStatisticsEntity::totalFiles);
}
QString GlobalGalleryLoaded::totalYears() const {
    return countText(shownStatistics(), &GalleryStatisticsEntity::totalYears);
}
QString GlobalGalleryLoaded::totalPhotos() const {
    return countText(shownStatistics(), &GalleryStatisticsEntity::totalPhotos);
}
QString GlobalGalleryLoaded::totalVideos() const {
    return countText(shownStatistics(), &GalleryStatisticsEntity::totalVideos);
}

// The files come in tree order, not in the order they were selected. Each call with a selection
// walks the whole tree.
MediaFileList GlobalGalleryLoaded::selectedFiles() const {
    MediaFileList out;
    if (selectedIds.isEmpty())
        return out;
    for (const auto& year : items)
        for (const auto& month : year.months)
            for (const auto& day : month.days)
                for (const auto& file : day.files)
                    if (selectedIds.contains(file->id))
                        out.append(file);
    return out;
}

bool GlobalGalleryLoaded::canStackSelection() const {
    const MediaFileList files = selectedFiles();
    // Counts the files found, not the ids: three selected ids with one file in the tree give
    // false.
    if (files.size() < 2)
        return false;
    for (const auto& f : files)
        if (f->isVideo())
            return false;
    return true;
}

bool GlobalGalleryLoaded::hasVideoSelected() const {
    for (const auto& f : selectedFiles())
        if (f->isVideo())
            return true;
    return false;
}
