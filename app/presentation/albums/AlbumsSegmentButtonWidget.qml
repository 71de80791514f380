import QtQuick
import Quillane

// A 32 px square segment of the albums header: gold when highlighted, dim otherwise.
Rectangle {
    id: button
    property string icon
    property bool highlighted: false
    property string tooltip
    signal clicked()
    width: 32
    height: 32
    radius: Theme.clampRadius(Theme.radius.button, width, height)
    color: highlighted ? Theme.colors.goldFade : "transparent"
    border.width: 1
    border.color: highlighted ? Theme.colors.gold : Theme.colors.line
    AppIcon { anchors.centerIn: parent; name: button.icon; size: 16; color: button.highlighted ? Theme.colors.gold : Theme.colors.textDim }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: button.clicked() }
}
