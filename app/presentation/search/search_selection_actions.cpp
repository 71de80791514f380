/*
 * Derives the selection bar from two inputs: permissions decide whether a button is present, the
 * selection whether it is enabled.
 */
#include "presentation/search/search_selection_actions.h"

QList<GallerySelectionAction> SearchSelectionActions::of(const WorkspacePermissions& permissions,
                                                         const SearchSuccess& state) {
    const bool any = !state.selectedIds.isEmpty();
    const bool canMove = permissions.can(FamilyCapability::moveMediaBetweenAlbums);
    QList<GallerySelectionAction> out;
    // A button that is not granted is left out entirely, not shown disabled.
    const auto add = [&out](bool granted, const QString& key, bool enabled, bool destructive = false) {
        if (granted)
            out.append({key, enabled, destructive});
    };
    add(permissions.can(FamilyCapability::editMedia), QStringLiteral("edit"), any);
    add(canMove, QStringLiteral("move"), any);
    add(canMove, QStringLiteral("copy"), any);
    // With one photo selected, edit is enabled but stack is not, since it needs two listed files.
    add(permissions.can(FamilyCapability::stackMedia), QStringLiteral("stack"), state.canStackSelection());
    add(permissions.can(FamilyCapability::archiveMedia), QStringLiteral("archive"), any);
    add(permissions.can(FamilyCapability::deleteMediaClan), QStringLiteral("delete"), any, true);
    return out;
}

// The hint follows the stack button's permission, so it never explains a missing button.
bool SearchSelectionActions::showsVideoHint(const WorkspacePermissions& permissions, const SearchSuccess& state) {
    return permissions.can(FamilyCapability::stackMedia) && state.hasVideoSelected();
}
