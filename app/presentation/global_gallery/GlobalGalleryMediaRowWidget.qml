import QtQuick
import Quillane

// One row of `columns` equal slots; the row's files fill them from the left. Wires each tile's
// gestures to the gallery state holder.
Item {
    id: root
    property var files: []
    property int columns: 5
    property bool isLastRow: false
    property bool isSelectionMode: false
    property bool isStackScope: false
    property GlobalGalleryBloc bloc: null
    signal openStack(var file)
    signal openViewer(var file)

    readonly property real side: Math.max(0, (width - 4 - 2 * (columns - 1)) / columns)
    implicitHeight: side + (isLastRow ? 16 : 2)

    Row {
        x: 2
        spacing: 2
        Repeater {
            model: root.files
            GlobalGalleryMediaTileWidget {
                required property var modelData
                width: root.side
                height: root.side
                file: modelData
                isSelectionMode: root.isSelectionMode
                isSelected: modelData.selected === true
                hasFavoriteAction: true
                hasHiddenAction: true
                showPrimaryBadge: root.isStackScope
                onTapped: {
                    if (root.isSelectionMode)
                        root.bloc.toggleSelectedAt(modelData.id)
                    else if (!root.isStackScope && modelData.stackCount > 1)
                        root.openStack(modelData)
                    else
                        root.openViewer(modelData)
                }
                onLongPressed: if (!root.isSelectionMode) root.bloc.enterSelectionAt(modelData.id)
                onFavoriteTapped: root.bloc.toggleFavoriteAt(modelData.id)
                onHiddenTapped: root.bloc.toggleHiddenAt(modelData.id)
            }
        }
    }
}
