import QtQuick
import Quillane

// One row of `columns` square tiles, 2 apart; the row's files fill them from the left and the rest
// stay empty squares. Plain tiles (badges only), or in selection mode with their selection circle.
Item {
    id: root
    property var files: []
    property int columns: 3
    property bool isLastRow: false
    property bool selectionMode: false
    // The tapped file and its slot in the row.
    signal tileTapped(var file, int slot)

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
                readonly property var entry: index < root.files.length ? root.files[index] : null
                objectName: "partnerTile"
                width: root.side
                height: root.side
                visible: entry !== null
                file: entry !== null ? entry : ({})
                isSelectionMode: root.selectionMode
                isSelected: file.selected === true
                onTapped: root.tileTapped(file, index)
            }
        }
    }
}
