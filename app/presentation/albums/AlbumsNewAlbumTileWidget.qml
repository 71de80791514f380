import QtQuick
import Quillane

// The grid's first cell: a dashed square with a plus and "New album".
Item {
    id: tile
    signal tapped()
    objectName: "albumsNewAlbumTile"
    readonly property color ink: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.55)

    DashedOutline {
        width: tile.width
        height: tile.width
        color: tile.ink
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
