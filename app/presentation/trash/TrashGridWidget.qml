import QtQuick
import QtQuick.Controls
import Quillane

// The trashed files: 5 columns, 3 px apart, 16 px around and 120 px free under the last row. Each
// tile sits under a tint with a check mark. While its end is on screen the grid tells the state
// holder, which asks for the next page (after a pause when the last one failed).
GridView {
    id: grid
    property AlbumMediaModel files
    property int selectedCount: 0
    signal openTapped(int index)
    signal toggleTapped(real mediaId)
    objectName: "trashGrid"

    readonly property int columns: 5
    readonly property bool endInView: count > 0 && contentY + height >= originY + contentHeight - cellHeight

    clip: true
    model: files
    leftMargin: 16
    rightMargin: 13
    topMargin: 16
    bottomMargin: 120
    cellWidth: (width - leftMargin - rightMargin) / columns
    cellHeight: cellWidth
    ScrollBar.vertical: AppScrollBar { }

    delegate: Item {
        id: cell
        required property var file
        required property bool selected
        required property int index
        width: grid.cellWidth
        height: grid.cellHeight
        objectName: "trashCell"

        GlobalGalleryMediaTileWidget {
            id: tile
            anchors.fill: parent
            anchors.rightMargin: 3
            anchors.bottomMargin: 3
            file: cell.file
            isSelectionMode: false
            hasFavoriteAction: false
            hasHiddenAction: false
            showPrimaryBadge: false
            trackProcessing: false
            onTapped: {
                if (grid.selectedCount > 0)
                    grid.toggleTapped(cell.file.id)
                else
                    grid.openTapped(cell.index)
            }
            onLongPressed: grid.toggleTapped(cell.file.id)
        }
        Rectangle {
            objectName: "trashCellTint"
            anchors.fill: tile
            radius: Theme.radius.media
            color: cell.selected ? Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.25)
                                 : Qt.rgba(0, 0, 0, 0.15)
            border.width: cell.selected ? 2 : 0
            border.color: Theme.colors.gold
            Rectangle {
                objectName: "trashCellCheck"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 6
                width: 18
                height: 18
                radius: 9
                color: cell.selected ? Theme.colors.gold : Qt.rgba(0, 0, 0, 0.4)
                border.width: 1.5
                border.color: cell.selected ? Theme.colors.gold : Qt.rgba(1, 1, 1, 0.7)
                AppIcon { anchors.centerIn: parent; visible: cell.selected; name: "check"; size: 12; color: Theme.colors.bgDeep }
                TapHandler { onTapped: grid.toggleTapped(cell.file.id) }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }
}
