import QtQuick
import Qt5Compat.GraphicalEffects
import Quillane

// A face to choose as a person's cover: the face picture in a rounded frame, gold while selected.
Item {
    id: tile
    property var face
    property bool selected: false
    signal tapped()
    objectName: "personCoverFaceTile"

    Item {
        id: picture
        anchors.fill: parent
        anchors.margins: 2
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: picture.width
                height: picture.height
                radius: Math.max(0, Theme.clampRadius(Theme.radius.media, tile.width, tile.height) - 1)
            }
        }
        PersonFaceCropWidget { anchors.fill: parent; face: tile.face }
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.clampRadius(Theme.radius.media, width, height)
        color: "transparent"
        border.width: 2
        border.color: tile.selected ? Theme.colors.gold : "transparent"
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tapped()
    }
}
