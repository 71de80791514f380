import QtQuick
import QtQuick.Controls
import Quillane

// A person's faces as the detail's faces tab and the cover picker show them: the loader while the
// first page loads, "Couldn't load people" after it failed, "No faces yet", or a grid of square
// tiles at most 110 px wide made as they scroll into view, with a loader cell while a further page
// loads. Coming within 400 px of the grid's end asks for the next page (loadMore), and so does a
// page that arrives while the end is still that close, so a tall window fills itself; a failed or
// empty page waits for the next scroll. The cell below the last row keeps its height while more
// pages exist, so the loader coming and going never moves the grid by itself.
Item {
    id: root
    // "initial", "loading", "loaded" or "failure".
    property string status: "initial"
    property FaceListModel faces: null
    property bool hasMore: false
    property bool loadingMore: false
    // The tile of one face: given `face` (a faceEntity value) and `faceId`.
    property Component tile: null
    readonly property alias grid: grid
    signal loadMore()

    readonly property real spacing: 8
    readonly property real inset: 16
    readonly property int faceCount: faces ? faces.count : 0

    function nearEnd() {
        const extent = grid.contentHeight + grid.topMargin + grid.bottomMargin - grid.height
        return grid.contentY - grid.originY + grid.topMargin >= extent - 400
    }
    function approach() {
        if (root.status === "loaded" && root.faceCount > 0 && nearEnd())
            root.loadMore()
    }

    LoadIndicateWidget {
        objectName: "personFacesLoader"
        anchors.centerIn: parent
        visible: root.status === "initial" || root.status === "loading"
        size: 50
    }
    AppText {
        objectName: "personFacesFailure"
        anchors.centerIn: parent
        visible: root.status === "failure"
        rawText: L10n.current.peopleErrorTitle
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
    }
    AppText {
        objectName: "personFacesEmpty"
        anchors.centerIn: parent
        visible: root.status === "loaded" && root.faceCount === 0
        rawText: L10n.current.peopleFacesEmpty
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
    }
    GridView {
        id: grid
        objectName: "personFacesGrid"
        anchors.fill: parent
        visible: root.status === "loaded" && root.faceCount > 0
        clip: true
        leftMargin: root.inset
        rightMargin: root.inset
        topMargin: 16
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        readonly property real contentArea: Math.max(0, width - 2 * root.inset)
        readonly property int columnCount: PeopleLayout.columns(contentArea, 110, root.spacing)
        cellWidth: contentArea / columnCount
        cellHeight: cellWidth
        model: root.faces
        ScrollBar.vertical: AppScrollBar {}
        onContentYChanged: root.approach()
        onCountChanged: Qt.callLater(root.approach)

        delegate: Item {
            id: cell
            required property var face
            required property double faceId
            width: grid.cellWidth
            height: grid.cellHeight
            Loader {
                x: root.spacing / 2
                y: root.spacing / 2
                width: grid.cellWidth - root.spacing
                height: grid.cellHeight - root.spacing
                sourceComponent: root.tile
                onLoaded: {
                    item.face = Qt.binding(() => cell.face)
                    item.faceId = Qt.binding(() => cell.faceId)
                }
            }
        }
        footer: Item {
            width: grid.contentArea
            height: root.hasMore || root.loadingMore ? grid.cellHeight : 0
            LoadIndicateWidget {
                objectName: "personFacesMoreLoader"
                x: root.spacing / 2 + (grid.cellWidth - root.spacing - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                visible: root.loadingMore
                size: 28
            }
        }
    }
}
