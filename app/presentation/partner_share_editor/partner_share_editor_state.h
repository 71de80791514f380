#pragma once

#include "domain/albums/album_entities.h"
#include "domain/global_gallery/gallery_entities.h"
#include "domain/global_gallery/ordered_id_set.h"

#include <QList>
#include <QString>

#include <optional>

enum class PartnerShareEditorStatus { loading, ready, error };

// What the share editor of one partner shows and keeps. The original sets are what the partner sees
// on the server; the selected sets what they will see after saving.
struct PartnerShareEditorState {
    PartnerShareEditorStatus status = PartnerShareEditorStatus::loading;
    QList<AlbumEntity> albums;
    OrderedIdSet originalAlbumIds;
    OrderedIdSet selectedAlbumIds;
    GalleryTree photoDays;
    bool photosInitialized = false;
    bool photosLoading = false;
    bool photosNextLoading = false;
    bool photosReachedMax = false;
    std::optional<PaginationEntity> photosPaging;
    OrderedIdSet originalMediaIds;
    OrderedIdSet selectedMediaIds;
    bool saving = false;
    bool saved = false;
    std::optional<QString> toastMessage;
    int toastCounter = 0;

    OrderedIdSet albumsToAdd() const { return minus(selectedAlbumIds, originalAlbumIds); }
    OrderedIdSet albumsToRemove() const { return minus(originalAlbumIds, selectedAlbumIds); }
    OrderedIdSet mediaToAdd() const { return minus(selectedMediaIds, originalMediaIds); }
    OrderedIdSet mediaToRemove() const { return minus(originalMediaIds, selectedMediaIds); }
    bool hasChanges() const {
        return !albumsToAdd().isEmpty() || !albumsToRemove().isEmpty() || !mediaToAdd().isEmpty() ||
               !mediaToRemove().isEmpty();
    }
    bool emptySelection() const { return selectedAlbumIds.isEmpty() && selectedMediaIds.isEmpty(); }

    // The ids of `a` that `b` lacks, in the order of `a`.
    static OrderedIdSet minus(const OrderedIdSet& a, const OrderedIdSet& b);
};
