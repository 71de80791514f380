#pragma once

#include "presentation/global_gallery/gallery_selection_actions.h"
#include "presentation/search/search_state.h"
#include "presentation/workspace/workspace_permissions.h"

#include <QList>

// The buttons of the search's selection bar: edit, move, copy, stack, archive and delete, each only
// where the space grants its capability, in that order; stack needs two or more photos and no video,
// the others a selected id. Delete is the destructive one.
class SearchSelectionActions {
public:
    static QList<GallerySelectionAction> of(const WorkspacePermissions& permissions, const SearchSuccess& state);
    // The caption under the buttons: grouping is refused because a video is selected.
    static bool showsVideoHint(const WorkspacePermissions& permissions, const SearchSuccess& state);
};
