import QtQuick
import QtQuick.Controls
import Quillane

// The files as a day grid: each day's header, then square cells 2 px apart inside 16 px margins, 24 px
// after the last day; always scrollable. The handler (the desktop controller or the narrow page's)
// gives the rows for the column count of this width and applies the tap and long-press rules.
ListView {
    id: grid
    // Has gridRows, gridColumnCount, setGridWidth(width), rowTapped(path), tileLongPressed(path), selectionMode.
    property var handler
    objectName: "localFileGrid"
    clip: true
    model: handler ? handler.gridRows : null
    boundsBehavior: Flickable.DragOverBounds
    // Scrolls even when the content is shorter than the view.
    interactive: true
    onWidthChanged: if (handler) handler.setGridWidth(width)
    Component.onCompleted: if (handler) handler.setGridWidth(width)
    readonly property int columns: handler ? handler.gridColumnCount : 3
    readonly property real cellSize: Math.floor((width - 32 - (columns - 1) * 2) / columns)
    ScrollBar.vertical: AppScrollBar {}
    footer: Item { height: 24; width: 1 }
    delegate: Item {
        id: rowItem
        required property bool isHeader
        required property string dayLabel
        required property string dayCount
        required property var cells
        width: grid.width
        height: isHeader ? header.implicitHeight : grid.cellSize + 2
        LocalGalleryDayHeaderWidget {
            id: header
            visible: rowItem.isHeader
            width: parent.width
            label: rowItem.dayLabel
            countText: rowItem.dayCount
        }
        Row {
            visible: !rowItem.isHeader
            x: 16
            spacing: 2
            // By position, so that a changed row (a toggle, a new upload state) keeps its tiles and
            // their pictures.
            Repeater {
                model: rowItem.isHeader ? 0 : rowItem.cells.length
                delegate: LocalGalleryGridTileWidget {
                    required property int index
                    width: grid.cellSize
                    height: grid.cellSize
                    file: rowItem.cells[index] || ({})
                    selectionMode: grid.handler.selectionMode
                    onTapped: grid.handler.rowTapped(file.path)
                    onLongPressed: grid.handler.tileLongPressed(file.path)
                }
            }
        }
    }
}
