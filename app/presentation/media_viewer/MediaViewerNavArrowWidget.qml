import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The round previous or next button over the picture.
AbstractButton {
    id: control
    property bool isNext: false
    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(Theme.colors.surface.r, Theme.colors.surface.g, Theme.colors.surface.b, 0.8)
        border.width: 1
        border.color: Theme.colors.line
    }
    contentItem: Item {
        VectorIcon {
            anchors.centerIn: parent
            width: 18
            height: 18
            source: control.isNext ? "assets/vectors/icons/chevron_right.svg" : "assets/vectors/icons/chevron_left.svg"
            color: Theme.colors.textDim
        }
    }
}
