/*
 * Copies a success state with chosen fields replaced, and answers questions about its selection
 * from the listed files.
 */
#include "presentation/search/search_state.h"

SearchSuccess SearchSuccess::copyWith(const Changes& c) const {
    SearchSuccess next = *this;
    // An unset optional means keep the field, so a change to false or to an empty list still takes
    // effect.
    if (c.files)
        next.files = *c.files;
    if (c.hasReachedMax)
        next.hasReachedMax = *c.hasReachedMax;
    if (c.isNextPageLoading)
        next.isNextPageLoading = *c.isNextPageLoading;
    if (c.isSelectionMode)
        next.isSelectionMode = *c.isSelectionMode;
    if (c.selectedIds)
        next.selectedIds = *c.selectedIds;
    if (c.isBulkActionInProgress)
        next.isBulkActionInProgress = *c.isBulkActionInProgress;
    return next;
}

MediaFileList SearchSuccess::selectedFiles() const {
    MediaFileList out;
    if (selectedIds.isEmpty())
        return out;
    for (const MediaFilePtr& file : files)
        if (selectedIds.contains(file->id))
            out.append(file);
    return out;
}

bool SearchSuccess::canStackSelection() const {
    const MediaFileList selected = selectedFiles();
    // Listed files are counted, not ids: with two ids selected but only one of them in the list,
    // the size is 1 and stacking is refused.
    if (selected.size() < 2)
        return false;
    for (const MediaFilePtr& file : selected)
        if (file->isVideo())
            return false;
    return true;
}

bool SearchSuccess::hasVideoSelected() const {
    for (const MediaFilePtr& file : selectedFiles())
        if (file->isVideo())
            return true;
    return false;
}
