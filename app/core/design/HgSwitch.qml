import QtQuick
import Quillane

// The toggle switch. It never changes its own value: a tap asks for the opposite through toggleRequested.
Item {
    id: root
    property bool value: false
    signal toggleRequested(bool newValue)

    implicitWidth: 34
    implicitHeight: 18

    Rectangle {
        id: glow
        anchors.fill: track
        anchors.margins: -2
        radius: height / 2
        color: Theme.colors.goldFade
        visible: root.value
    }
    Rectangle {
        id: track
        anchors.fill: parent
        radius: Theme.clampRadius(Theme.radius.pill, width, height)
        color: root.value ? Theme.colors.gold : (Theme.dark ? "#FF2A2A2A" : "#FFD4C9A8")
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        objectName: "thumb"
        width: 14
        height: 14
        radius: 7
        y: 2
        x: root.value ? 18 : 2
        color: root.value ? Theme.colors.ctaText : Theme.colors.surface
        Behavior on x { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    TapHandler {
        onTapped: root.toggleRequested(!root.value)
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
