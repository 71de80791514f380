import QtQuick
import Quillane

// One row of `columns` equal slots; the row's files fill them from the left, or, for a day that is
// not loaded yet, `placeholderCount` shimmering placeholders from `placeholderSeed` on. Wires each
// tile's gestures to the gallery state holder.
Item {
    id: root
    property var files: []
    property int columns: 5
    property bool isLastRow: false
    property bool isSelectionMode: false
    property bool isStackScope: false
    property GlobalGalleryBloc bloc: null
    // The row waits in its list's pool for reuse: its tiles let go of their pictures.
    property bool released: false
    property int placeholderCount: 0
    property real placeholderSeed: 0
    property real shimmer: 0
    // The rights of the current space, asked again whenever the space changes.
    property var permissions: WorkspaceCubit.permissions
    signal openStack(var file)
    // The tapped file and its slot in the row.
    signal openViewer(var file, int slot)

    readonly property real side: Math.max(0, (width - 4 - 2 * (columns - 1)) / columns)
    implicitHeight: side + (isLastRow ? 16 : 2)

    Row {
        x: 2
        spacing: 2
        // One tile per column, kept when the list reuses the row for other files: only `file` changes.
        Repeater {
            model: root.columns
            GlobalGalleryMediaTileWidget {
                required property int index
                readonly property var entry: root.placeholderCount === 0 && index < root.files.length
                                             ? root.files[index] : null
                width: root.side
                height: root.side
                visible: entry !== null || placeholder
                placeholder: index < root.placeholderCount
                placeholderIndex: root.placeholderSeed + index
                shimmer: placeholder ? root.shimmer : 0
                file: entry !== null ? entry : ({})
                isSelectionMode: root.isSelectionMode
                isSelected: file.selected === true
                hasFavoriteAction: root.permissions.canFavorite
                hasHiddenAction: root.permissions.canHide
                showPrimaryBadge: root.isStackScope
                released: root.released
                onTapped: {
                    if (root.isSelectionMode)
                        root.bloc.toggleSelectedAt(file.id)
                    else if (!root.isStackScope && file.stackCount > 1)
                        root.openStack(file)
                    else
                        root.openViewer(file, index)
                }
                // Also in selection mode (it adds the file); never for a viewer-only role.
                onLongPressed: if (!root.permissions.isViewerOnly) root.bloc.enterSelectionAt(file.id)
                onFavoriteTapped: root.bloc.toggleFavoriteAt(file.id)
                onHiddenTapped: root.bloc.toggleHiddenAt(file.id)
            }
        }
    }
}
