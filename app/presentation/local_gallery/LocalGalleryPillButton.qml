import QtQuick
import Quillane

// An outlined pill with an upper-case label; accent draws it in gold, else neutral; filled for a chosen chip.
Rectangle {
    id: pill
    property string label
    property bool accent: false
    property bool filled: false
    signal activated()
    implicitWidth: text.implicitWidth + 28
    implicitHeight: 30
    radius: Theme.radius.pill
    color: filled ? Theme.colors.goldFade : "transparent"
    border.color: accent || filled ? Theme.colors.gold : Theme.colors.line
    AppText {
        id: text
        anchors.centerIn: parent
        textStyle: Theme.styles.mini
        upperCase: true
        rawText: pill.label
        color: pill.accent || pill.filled ? Theme.colors.gold : Theme.colors.textDim
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.activated()
    }
}
