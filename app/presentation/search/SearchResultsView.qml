import QtQuick
import QtQuick.Controls
import Quillane

// The results of a search: the hint before a query, the loader, the failure's message, "No results
// found." or the grid of tiles. The grid's tiles are square, at most 160 px wide and 2 px apart; it
// can always be scrolled, and at the end of every scroll movement that stops less than 400 px before
// its end it asks for the next page. A click opens the viewer over the whole list (in selection
// mode it toggles the tile); press and hold selects, except in a space that only views.
Item {
    id: root
    objectName: "searchResults"
    property SearchBloc bloc: null
    // The rights of the current space, asked afresh whenever the space changes.
    property var permissions: WorkspaceCubit.permissions
    readonly property int kind: bloc ? bloc.kind : 0
    readonly property alias grid: grid

    component Message: AppText {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
    }

    Message {
        objectName: "searchInitialHint"
        visible: root.kind === 0
        rawText: L10n.current.searchInitialHint
    }
    LoadIndicateWidget {
        objectName: "searchLoader"
        anchors.centerIn: parent
        visible: root.kind === 1
        size: 50
    }
    Message {
        objectName: "searchFailure"
        visible: root.kind === 2
        rawText: root.bloc ? root.bloc.failureMessage : ""
    }
    Message {
        objectName: "searchNoResults"
        visible: root.kind === 3 && root.bloc.fileCount === 0
        rawText: L10n.current.noResultsFound
    }

    GridView {
        id: grid
        objectName: "searchGrid"
        visible: root.kind === 3 && root.bloc.fileCount > 0
        anchors.fill: parent
        clip: true
        model: root.bloc ? root.bloc.files : null
        cacheBuffer: 500
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: AppScrollBar { }

        readonly property real gap: 2
        readonly property int columns: Math.max(1, Math.ceil((width + gap) / (160 + gap)))
        readonly property real tileSide: Math.max(0, (width - gap * (columns - 1)) / columns)
        // Rounded down, so that the view fits every column (a width a hair too large drops one).
        cellWidth: Math.floor(width / columns * 100) / 100
        cellHeight: tileSide + gap

        footer: Item {
            width: grid.width
            height: loader.visible ? 82 : 0
            LoadIndicateWidget {
                id: loader
                objectName: "searchPageLoader"
                visible: root.bloc !== null && root.bloc.isNextPageLoading
                anchors.centerIn: parent
                size: 50
            }
        }

        // The end of a scroll movement: a drag or flick that stops, or a pause in wheel scrolling.
        function askForNextPage() {
            if (!root.bloc || root.bloc.hasReachedMax || root.bloc.isNextPageLoading)
                return
            const toEnd = Math.max(0, originY + contentHeight - (contentY + height))
            if (toEnd < 400)
                root.bloc.requestNextPage()
        }
        onMovementEnded: askForNextPage()
        onContentYChanged: if (!moving) wheelPause.restart()
        Timer {
            id: wheelPause
            interval: 150
            onTriggered: if (!grid.moving) grid.askForNextPage()
        }

        delegate: Item {
            id: cell
            required property var file
            required property bool selected
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            objectName: "searchCell"

            GlobalGalleryMediaTileWidget {
                // Each column moves a share of the gap, so that tiles stand exactly 2 px apart.
                x: (cell.index % grid.columns) * grid.gap / grid.columns
                width: grid.tileSide
                height: grid.tileSide
                file: cell.file
                isSelectionMode: root.bloc.isSelectionMode
                isSelected: cell.selected
                hasFavoriteAction: root.permissions.canFavorite && !root.bloc.isSelectionMode
                showPrimaryBadge: false
                trackProcessing: true
                onTapped: {
                    if (root.bloc.isSelectionMode)
                        root.bloc.toggleItemSelected(cell.file.id)
                    else
                        root.bloc.openViewer(cell.index)
                }
                onLongPressed: if (!root.permissions.isViewerOnly) root.bloc.enterSelection(cell.file.id)
                onFavoriteTapped: root.bloc.toggleFavorite(cell.file.id)
            }
        }
    }
}
