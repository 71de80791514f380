import QtQuick
import Quillane

// The tour's 4 : 3 picture: a stylised screen with the step's icon in a glowing circle.
Rectangle {
    id: card
    property string icon

    implicitHeight: width * 3 / 4
    color: Theme.colors.surface
    radius: Theme.radius.control
    border.width: 1
    border.color: Theme.colors.line

    Rectangle { x: 20; y: 20; width: 44; height: 6; radius: 3; color: Theme.colors.gold }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: 20
        spacing: 6
        Repeater {
            model: 2
            Rectangle { width: 18; height: 6; radius: 3; color: Theme.colors.lineSoft }
        }
    }
    GradientBox {
        id: circle
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -12
        width: 88
        height: 88
        radius: 44
        stops: [[Theme.colors.goldFade, 0], [Theme.colors.goldFade, 1]]
        shadow: Theme.goldGlow
        VectorIcon {
            objectName: "tutorialStepIcon"
            anchors.centerIn: parent
            width: 40
            height: 40
            source: card.icon
            color: Theme.colors.gold
        }
    }
    Row {
        id: tiles
        readonly property real tile: (card.width - 40 - 2 * 10) / 3 * 0.36
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18
        spacing: 10
        Repeater {
            model: 3
            Rectangle {
                width: tiles.tile
                height: tiles.tile
                radius: Theme.clampRadius(Theme.radius.media, width, height)
                color: Theme.colors.surface2
            }
        }
    }
}
