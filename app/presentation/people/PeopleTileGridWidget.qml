import QtQuick
import QtQuick.Controls
import Quillane

// The grid of person tiles both layouts share: as many per row as fit at most maxTileWidth wide,
// width ÷ height = ratio, tiles made as they scroll into view; below it, outside selection mode
// and with hidden people, the hidden-people entry. Always scrollable.
GridView {
    id: grid
    property PeopleBloc bloc: null
    property real maxTileWidth: 132
    property real ratio: 0.78
    property real inset: 16
    property real spacing: 12
    // Desktop: open a person in place; without it a tile pushes the detail.
    property var openAction: null
    // Desktop: a tile's actions menu (menuAction(anchor, done)) and the run of the chosen action
    // (actAction(person, action)); without them tiles have no actions button.
    property var menuAction: null
    property var actAction: null
    // Desktop: open the hidden people in a dialog; without it the entry pushes the hidden page.
    property var hiddenAction: null
    objectName: "peopleGrid"

    readonly property real contentArea: Math.max(0, width - 2 * inset)
    readonly property int columnCount: PeopleLayout.columns(contentArea, maxTileWidth, spacing)
    readonly property real tileWidth: cellWidth - spacing
    readonly property bool showsHiddenEntry: bloc !== null && !bloc.selectionMode && bloc.hiddenCount > 0

    clip: true
    leftMargin: inset
    rightMargin: inset
    topMargin: 20
    bottomMargin: 24
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragAndOvershootBounds
    cellWidth: contentArea / columnCount
    cellHeight: tileWidth / ratio + spacing
    model: bloc ? bloc.visiblePeople : null
    ScrollBar.vertical: AppScrollBar {}

    delegate: Item {
        id: cell
        required property var person
        required property double personId
        width: grid.cellWidth
        height: grid.cellHeight
        PersonTileWidget {
            x: grid.spacing / 2
            width: grid.tileWidth
            height: grid.tileWidth / grid.ratio
            person: cell.person
            bloc: grid.bloc
            selectionMode: grid.bloc ? grid.bloc.selectionMode : false
            selected: grid.bloc ? grid.bloc.selectionMode && grid.bloc.selectedIds.indexOf(cell.personId) >= 0 : false
            openAction: grid.openAction
            menuAction: grid.menuAction
            actAction: grid.actAction
        }
    }

    footer: Item {
        width: grid.contentArea
        height: grid.showsHiddenEntry ? entry.height + 24 : 0
        PeopleHiddenEntryWidget {
            id: entry
            x: grid.spacing / 2
            y: 12
            width: parent.width - grid.spacing
            visible: grid.showsHiddenEntry
            count: grid.bloc ? grid.bloc.hiddenCount : 0
            familyId: grid.bloc ? grid.bloc.familyId : null
            tapAction: grid.hiddenAction
        }
    }
}
