import QtQuick
import QtQuick.Controls
import Quillane

// An album's media: 5 columns, 3 px apart, 120 px free under the last row. Building the last cell
// asks for the next page (after that frame); in selection mode each cell carries the selection
// overlay and the tiles offer no favourite button.
GridView {
    id: grid
    property AlbumMediaModel files
    property bool selectionMode: false
    property bool hasFavorite: false
    signal cellTapped(int index, real mediaId)
    signal cellLongPressed(int index, real mediaId)
    signal loadMore()
    signal favoriteToggled(real mediaId)
    objectName: "albumDetailGrid"

    readonly property int columns: 5
    clip: true
    model: files
    cellWidth: width / columns
    cellHeight: cellWidth
    bottomMargin: 120
    ScrollBar.vertical: AppScrollBar { }

    delegate: Item {
        id: cell
        required property var file
        required property bool selected
        required property int index
        width: grid.cellWidth
        height: grid.cellHeight
        Component.onCompleted: if (index === grid.count - 1) Qt.callLater(grid.loadMore)

        GlobalGalleryMediaTileWidget {
            id: tile
            anchors.fill: parent
            anchors.rightMargin: 3
            anchors.bottomMargin: 3
            file: cell.file
            isSelectionMode: false
            hasFavoriteAction: grid.hasFavorite && !grid.selectionMode
            showPrimaryBadge: false
            trackProcessing: true
            onTapped: grid.cellTapped(cell.index, cell.file.id)
            onLongPressed: grid.cellLongPressed(cell.index, cell.file.id)
            onFavoriteTapped: grid.favoriteToggled(cell.file.id)
        }
        Rectangle {
            objectName: "albumCellOverlay"
            anchors.fill: tile
            visible: grid.selectionMode
            radius: Theme.radius.media
            color: cell.selected ? Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.25)
                                 : Qt.rgba(0, 0, 0, 0.15)
            border.width: cell.selected ? 2 : 0
            border.color: Theme.colors.gold
            Rectangle {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 4
                width: 18
                height: 18
                radius: 9
                color: cell.selected ? Theme.colors.gold : Qt.rgba(0, 0, 0, 0.4)
                border.width: 1.5
                border.color: cell.selected ? Theme.colors.gold : Qt.rgba(1, 1, 1, 0.7)
                AppIcon { anchors.centerIn: parent; visible: cell.selected; name: "check"; size: 12; color: Theme.colors.bgDeep }
            }
        }
    }
}
