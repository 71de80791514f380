import QtQuick
import Quillane

// A small rounded label: an 8 px icon or else a 5 px dot, then the upper-case label. An icon wins
// over a dot.
Rectangle {
    id: pill
    property string label
    property color foreground: Theme.colors.gold
    property color background: Theme.colors.goldFade
    property color borderColor: Theme.colors.line
    property string icon
    property color dotColor: "transparent"
    property bool hasDot: false

    implicitWidth: content.implicitWidth + 12
    implicitHeight: 16
    width: implicitWidth
    height: implicitHeight
    radius: Theme.clampRadius(Theme.radius.button, width, height)
    color: background
    border.width: 1
    border.color: borderColor

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        VectorIcon {
            visible: pill.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            source: pill.icon
            color: pill.foreground
        }
        Rectangle {
            visible: pill.icon === "" && pill.hasDot
            anchors.verticalCenter: parent.verticalCenter
            width: 5
            height: 5
            radius: 2.5
            color: pill.dotColor
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            textStyle: Theme.styleWith(Theme.styles.credit, { size: 7 })
            upperCase: true
            rawText: pill.label
            color: pill.foreground
        }
    }
}
