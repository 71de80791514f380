import QtQuick
import Quillane

// The short bar at the top of the design system's modal sheet (AppBottomSheet).
Item {
    implicitWidth: 36
    implicitHeight: 4
    Rectangle {
        anchors.centerIn: parent
        width: 36
        height: 4
        radius: 2
        color: Theme.colors.line
    }
}
