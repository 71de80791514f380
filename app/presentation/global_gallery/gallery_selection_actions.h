#pragma once

#include "presentation/global_gallery/global_gallery_state.h"
#include "presentation/workspace/workspace_permissions.h"

#include <QList>
#include <QString>

// The buttons of the gallery's selection bar: which exist for the role, the scope (one stack's
// members, the archived view or the ordinary gallery) and in which order, and whether each can be
// used for the selection as it is. Delete, when there, is always last.
struct GallerySelectionAction {
    QString key; // "edit", "move", "copy", "stack", "hide", "archive", "restore", "setPrimary", "photoEdit", "delete"
    bool enabled = false;
    bool destructive = false;
    bool operator==(const GallerySelectionAction&) const = default;
};

class GallerySelectionActions {
public:
    static QList<GallerySelectionAction> of(const WorkspacePermissions& permissions,
                                            const GlobalGalleryLoaded& state);
    // The caption under the buttons: grouping is refused because a video is selected.
    static bool showsVideoHint(const GlobalGalleryLoaded& state);
};
