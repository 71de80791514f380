/*
 * Builds the selection bar's button list from the role's permissions and the loaded gallery state.
 * The scope picks the set of buttons, and the selection then decides which are enabled.
 */
#include "presentation/global_gallery/gallery_selection_actions.h"

QList<GallerySelectionAction> GallerySelectionActions::of(const WorkspacePermissions& permissions,
                                                           const GlobalGalleryLoaded& state) {
    const bool any = !state.selectedIds.isEmpty();
    QList<GallerySelectionAction> out;
    // A missing permission leaves the button out altogether; an unsuitable selection only disables
    // it.
    const auto add = [&out](bool granted, const QString& key, bool enabled) {
        if (granted)
            out.append({key, enabled, false});
    };
    const bool canMove = permissions.can(FamilyCapability::moveMediaBetweenAlbums);
    if (state.activeFilter.stackId) {
        const MediaFileList files = state.selectedFiles();
        // The id count and the file count are both checked, since a selected id may have no file
        // among those returned; this also guards first().
        const bool onePhoto = state.selectedIds.size() == 1 && files.size() == 1 && !files.first()->isVideo();
        add(permissions.can(FamilyCapability::stackMedia),
            QStringLiteral("setPrimary"), state.selectedIds.size() == 1);
        add(permissions.can(FamilyCapability::editMedia),
            QStringLiteral("photoEdit"), onePhoto);
        add(canMove, QStringLiteral("move"), any);
        add(canMove, QStringLiteral("copy"), any);
    } else {
        const bool archived = state.activeFilter.archivedOnly;
        add(permissions.can(FamilyCapability::editMedia), QStringLiteral("edit"),
            any);
        add(canMove, QStringLiteral("move"), any);
        add(canMove, QStringLiteral("copy"), any);
        // The archived view offers no stacking or hiding, and its archive button becomes restore.
        if (!archived) {
            add(permissions.can(FamilyCapability::stackMedia),
                QStringLiteral("stack"), state.canStackSelection());
            add(permissions.can(FamilyCapability::hideMedia),
                QStringLiteral("hide"), any);
        }
        add(permissions.can(FamilyCapability::archiveMedia),
            archived ? QStringLiteral("restore") : QStringLiteral("archive"), any);
    }
    if (permissions.can(FamilyCapability::deleteMediaClan))
        out.append({QStringLiteral("delete"), any, true});
    return out;
}

bool GallerySelectionActions::showsVideoHint(const GlobalGalleryLoaded& state) {
    return !state.activeFilter.stackId && !state.activeFilter.archivedOnly && state.hasVideoSelected();
}
