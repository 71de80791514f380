import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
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
    // Rows are kept for reuse as they scroll out: a reused row of cells only changes its files, and
    // its tiles their paths (headers and rows of cells are pooled apart).
    reuseItems: true
    delegate: DelegateChooser {
        role: "isHeader"
        DelegateChoice {
            roleValue: true
            LocalGalleryDayHeaderWidget {
                required property string dayLabel
                required property string dayCount
                width: grid.width
                height: implicitHeight
                label: dayLabel
                countText: dayCount
            }
        }
        DelegateChoice {
            roleValue: false
            Item {
                id: rowItem
                required property var cells
                width: grid.width
                height: grid.cellSize + 2
                Row {
                    x: 16
                    spacing: 2
                    // By position, so that a changed row (a toggle, a new upload state) keeps its tiles and
                    // their pictures; a row of fewer files hides the slots it does not fill.
                    Repeater {
                        model: grid.columns
                        delegate: LocalGalleryGridTileWidget {
                            required property int index
                            width: grid.cellSize
                            height: grid.cellSize
                            visible: index < rowItem.cells.length
                            file: rowItem.cells[index] || ({})
                            selectionMode: grid.handler.selectionMode
                            onTapped: grid.handler.rowTapped(file.path)
                            onLongPressed: grid.handler.tileLongPressed(file.path)
                        }
                    }
                }
            }
        }
    }
}
