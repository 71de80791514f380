import QtQuick
import Quillane

// The 20 px selection circle of album cards and rows.
Rectangle {
    property bool selected: false
    width: 20
    height: 20
    radius: 10
    color: selected ? Theme.colors.gold : Qt.rgba(0, 0, 0, 0.45)
    border.width: 1.5
    border.color: selected ? Theme.colors.gold : Qt.rgba(1, 1, 1, 0.7)
    AppIcon {
        anchors.centerIn: parent
        visible: parent.selected
        name: "check"
        size: 13
        color: Theme.colors.bgDeep
    }
}
