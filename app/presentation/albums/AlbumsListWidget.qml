import QtQuick
import QtQuick.Controls
import Quillane

// The albums as a list; the create row first when the model leads with it.
ListView {
    id: list
    property var bloc
    property bool inFamily: false
    property bool canLongPress: false
    signal albumTapped(var album)
    signal albumLongPressed(var album)
    signal createTapped()
    signal refreshRequested()
    objectName: "albumsList"
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    model: bloc ? bloc.albums : null
    onDragEnded: if (contentY < originY - 60) refreshRequested()
    ScrollBar.vertical: AppScrollBar { }
    delegate: Item {
        id: cell
        required property var album
        required property bool isCreateItem
        width: list.width
        height: isCreateItem ? createRow.height : albumRow.height
        AlbumsCreateRowWidget { id: createRow; visible: cell.isCreateItem; width: parent.width; onTapped: list.createTapped() }
        AlbumsListRowWidget {
            id: albumRow
            visible: !cell.isCreateItem
            width: parent.width
            album: cell.album
            inFamily: list.inFamily
            selectionMode: list.bloc.isSelectionMode
            selected: !cell.isCreateItem && list.bloc.isSelectionMode && list.bloc.selectedIds.indexOf(cell.album.id) >= 0
            hasLongPress: list.canLongPress
            onTapped: list.albumTapped(cell.album)
            onLongPressed: list.albumLongPressed(cell.album)
        }
    }
}
