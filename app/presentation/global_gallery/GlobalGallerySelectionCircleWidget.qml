import QtQuick
import Quillane

// The selection mark of a tile or a day: gold with a check when selected.
Rectangle {
    property bool isSelected: false
    property color fillColor: Qt.rgba(0, 0, 0, 0.45)
    property color borderColor: Qt.rgba(1, 1, 1, 0.7)
    width: 20
    height: 20
    radius: 10
    color: isSelected ? Theme.colors.gold : fillColor
    border.width: 1.5
    border.color: isSelected ? Theme.colors.gold : borderColor
    AppIcon {
        anchors.centerIn: parent
        visible: parent.isSelected
        name: "check"
        size: 13
        color: Theme.colors.bgDeep
    }
}
