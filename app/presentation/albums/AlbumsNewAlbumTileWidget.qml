import QtQuick
import QtQuick.Shapes
import Quillane

// The grid's first cell: a dashed square with a plus and "New album".
Item {
    id: tile
    signal tapped()
    objectName: "albumsNewAlbumTile"
    readonly property color ink: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.55)
    readonly property real r: Theme.radius.media

    Shape {
        width: tile.width
        height: tile.width
        ShapePath {
            strokeColor: tile.ink
            strokeWidth: 1
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [6, 4]
            startX: tile.r; startY: 0.5
            PathLine { x: tile.width - tile.r; y: 0.5 }
            PathArc { x: tile.width - 0.5; y: tile.r; radiusX: tile.r; radiusY: tile.r }
            PathLine { x: tile.width - 0.5; y: tile.width - tile.r }
            PathArc { x: tile.width - tile.r; y: tile.width - 0.5; radiusX: tile.r; radiusY: tile.r }
            PathLine { x: tile.r; y: tile.width - 0.5 }
            PathArc { x: 0.5; y: tile.width - tile.r; radiusX: tile.r; radiusY: tile.r }
            PathLine { x: 0.5; y: tile.r }
            PathArc { x: tile.r; y: 0.5; radiusX: tile.r; radiusY: tile.r }
        }
        Column {
            anchors.centerIn: parent
            spacing: 10
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 44
                height: 44
                radius: Theme.radius.button
                color: "transparent"
                border.width: 1
                border.color: tile.ink
                AppIcon { anchors.centerIn: parent; name: "add"; size: 18; color: Theme.colors.gold }
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                rawText: L10n.current.albumsNewAlbumTile
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
        }
    }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: tile.tapped() }
}
