#pragma once

#include "domain/global_gallery/gallery_entities.h"
#include "domain/global_gallery/gallery_filter_model.h"

#include "domain/global_gallery/ordered_id_set.h"

#include <QSet>
#include <QString>

#include <optional>

// The loaded gallery. Collections are implicitly shared values: a handler copies, changes the copy
// and announces it, so a listener can tell a changed collection by its identity.
struct GlobalGalleryLoaded {
    GalleryTree items;
    bool hasReachedMax = false;
    std::optional<PaginationEntity> pagination;
    bool isLoading = false;
    bool isNextPageLoading = false;
    GalleryMediaType mediaType = GalleryMediaType::all;
    std::optional<GalleryStatisticsEntity> statistics;
    std::optional<GalleryStatisticsEntity> myStatistics;
    GalleryFilterModel activeFilter;
    QList<GalleryCategoryEntity> categories;
    bool isSelectionMode = false;
    OrderedIdSet selectedIds;
    bool isBulkActionInProgress = false;
    bool stackDissolved = false;
    std::optional<GalleryTimelineSkeletonEntity> skeleton;
    bool isSkeletonLoading = false;
    bool useSkeleton = false;
    int undatedNextPage = 1;
    bool undatedReachedMax = false;
    bool isUndatedLoading = false;
    // The skeleton (skeleton mode) or the first list page (list mode) could not be loaded: the view
    // shows its failure and a retry instead of a spinner or an empty gallery.
    bool loadFailed = false;

    // Trees compare by identity of their shared data: a handler that changes the tree always makes a
    // new list, and comparing 100,000 files on every announcement would cost more than it saves.
    bool operator==(const GlobalGalleryLoaded& o) const;

    struct Changes {
        std::optional<GalleryTree> items;
        std::optional<bool> hasReachedMax;
        std::optional<PaginationEntity> pagination;
        std::optional<bool> isLoading;
        std::optional<bool> isNextPageLoading;
        std::optional<GalleryMediaType> mediaType;
        std::optional<GalleryStatisticsEntity> statistics;
        std::optional<GalleryStatisticsEntity> myStatistics;
        std::optional<GalleryFilterModel> activeFilter;
        std::optional<QList<GalleryCategoryEntity>> categories;
        std::optional<bool> isSelectionMode;
        std::optional<OrderedIdSet> selectedIds;
        std::optional<bool> isBulkActionInProgress;
        std::optional<bool> stackDissolved;
        std::optional<GalleryTimelineSkeletonEntity> skeleton;
        std::optional<bool> isSkeletonLoading;
        std::optional<int> undatedNextPage;
        std::optional<bool> undatedReachedMax;
        std::optional<bool> isUndatedLoading;
        std::optional<bool> loadFailed;
    };
    // Given values replace their fields; nothing can be set back to absent and useSkeleton never changes.
    GlobalGalleryLoaded copyWith(const Changes& c) const;

    static GlobalGalleryLoaded first(GalleryMediaType mediaType, bool useSkeleton,
                                     const std::optional<GalleryFilterModel>& filter);

    // The totals as text; empty while they are not known (never "0" for a count nobody gave).
    QString totalFiles() const;
    QString totalYears() const;
    QString totalPhotos() const;
    QString totalVideos() const;
    MediaFileList selectedFiles() const;
    bool canStackSelection() const;
    bool hasVideoSelected() const;

private:
    const std::optional<GalleryStatisticsEntity>& shownStatistics() const {
        return activeFilter.myCollectionOnly ? myStatistics : statistics;
    }
};

enum class GlobalGalleryStateKind { initial, failure, loaded };

struct GlobalGalleryState {
    GlobalGalleryStateKind kind = GlobalGalleryStateKind::initial;
    QString message;            // failure only
    GlobalGalleryLoaded loaded; // loaded only

    bool isLoaded() const { return kind == GlobalGalleryStateKind::loaded; }
    bool operator==(const GlobalGalleryState& o) const {
        if (kind != o.kind)
            return false;
        if (kind == GlobalGalleryStateKind::failure)
            return message == o.message;
        return kind == GlobalGalleryStateKind::initial || loaded == o.loaded;
    }
};
