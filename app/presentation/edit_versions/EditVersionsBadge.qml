import QtQuick
import Quillane

// A small capital tag: neutral, or filled in the accent colour.
Rectangle {
    property string label
    property bool filled: false
    implicitWidth: text.implicitWidth + 12
    implicitHeight: 18
    radius: Theme.radius.button
    color: filled ? Theme.colors.gold : Theme.colors.surface2
    border.color: filled ? Theme.colors.gold : Theme.colors.line
    border.width: 1
    AppText {
        id: text
        anchors.centerIn: parent
        rawText: parent.label
        upperCase: true
        textStyle: Theme.styles.statLabel
        color: parent.filled ? Theme.colors.ctaText : Theme.colors.textDim
    }
}
