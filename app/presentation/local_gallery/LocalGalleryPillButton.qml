import QtQuick
import Quillane

// An outlined pill with an upper-case label; accent draws it in gold, else neutral; filled for a chosen
// chip; solid on a gold background. A disabled pill is drawn at 40 % and ignores taps.
Rectangle {
    id: pill
    property string label
    property bool accent: false
    property bool filled: false
    property bool solid: false
    property var labelStyle: solid ? Theme.styles.buttonGold : Theme.styles.mini
    signal activated()
    implicitWidth: text.implicitWidth + 28
    implicitHeight: 30
    radius: Theme.radius.pill
    opacity: enabled ? 1 : 0.4
    color: solid ? Theme.colors.gold : filled ? Theme.colors.goldFade : "transparent"
    border.color: accent || filled || solid ? Theme.colors.gold : Theme.colors.line
    AppText {
        id: text
        anchors.centerIn: parent
        textStyle: pill.labelStyle
        upperCase: true
        rawText: pill.label
        color: pill.solid ? Theme.colors.ctaText : pill.accent || pill.filled ? Theme.colors.gold : Theme.colors.textDim
    }
    MouseArea {
        anchors.fill: parent
        enabled: pill.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.activated()
    }
}
