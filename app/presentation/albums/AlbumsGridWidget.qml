import QtQuick
import QtQuick.Controls
import Quillane

// The albums as a grid: floor(width / 240) columns, 2 to 5; the create tile first when `canCreate`.
// Dragging the grid down past its top asks for a refresh.
GridView {
    id: grid
    property var bloc
    property bool inFamily: false
    property bool canCreate: false
    property bool canLongPress: false
    signal albumTapped(var album)
    signal albumLongPressed(var album)
    signal createTapped()
    signal refreshRequested()
    objectName: "albumsGrid"

    function columnsFor(availableWidth) { return Math.max(2, Math.min(5, Math.floor(availableWidth / 240))) }
    readonly property int columns: columnsFor(width)
    readonly property real spacing: 12

    clip: true
    boundsBehavior: Flickable.DragOverBounds
    cellWidth: width / columns
    cellHeight: (cellWidth - spacing) / 0.72 + spacing
    model: bloc ? bloc.albums : null
    onDragEnded: if (contentY < originY - 60) refreshRequested()
    ScrollBar.vertical: AppScrollBar { }
    delegate: Item {
        id: cell
        required property var album
        required property bool isCreateItem
        width: grid.cellWidth
        height: grid.cellHeight
        AlbumsNewAlbumTileWidget {
            visible: cell.isCreateItem
            width: parent.width - grid.spacing
            height: parent.height - grid.spacing
            onTapped: grid.createTapped()
        }
        AlbumsGridCardWidget {
            visible: !cell.isCreateItem
            width: parent.width - grid.spacing
            height: parent.height - grid.spacing
            album: parent.album
            inFamily: grid.inFamily
            selectionMode: grid.bloc.isSelectionMode
            selected: grid.bloc.isSelectionMode && !cell.isCreateItem && grid.bloc.selectedIds.indexOf(parent.album.id) >= 0
            hasLongPress: grid.canLongPress
            onTapped: grid.albumTapped(parent.album)
            onLongPressed: grid.albumLongPressed(parent.album)
        }
    }
}
