import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// A small white button of the video controls bar: an icon font glyph, or a vector icon.
AbstractButton {
    id: button
    property string iconName: ""
    property string vectorSource: ""
    implicitWidth: 32
    implicitHeight: 32
    focusPolicy: Qt.NoFocus
    background: Rectangle {
        radius: 16
        color: button.hovered ? Qt.rgba(1, 1, 1, 0.14) : "transparent"
    }
    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            visible: button.iconName !== ""
            name: button.iconName
            size: 20
            color: "white"
        }
        VectorIcon {
            anchors.centerIn: parent
            visible: button.vectorSource !== ""
            width: 16
            height: 16
            source: button.vectorSource
            color: "white"
        }
    }
}
