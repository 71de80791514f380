import QtQuick
import Quillane

// An 18 px ring; accent with an 8 px dot when selected, faint when not.
Item {
    property bool selected: false
    implicitWidth: 18
    implicitHeight: 18
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: parent.selected ? Theme.colors.gold : Theme.colors.textFaint
    }
    Rectangle {
        anchors.centerIn: parent
        width: 8
        height: 8
        radius: 4
        color: Theme.colors.gold
        visible: parent.selected
    }
}
