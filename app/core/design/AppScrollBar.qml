import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The theme's scroll bar: always visible, 4 thick (8 while hovered or dragged), 2 from the edge.
ScrollBar {
    id: control
    policy: ScrollBar.AlwaysOn
    padding: 2
    minimumSize: size > 0 ? Math.min(1, 32 / Math.max(1, orientation === Qt.Vertical ? height : width)) : 0
    contentItem: Rectangle {
        implicitWidth: control.hovered || control.pressed ? 8 : 4
        implicitHeight: control.hovered || control.pressed ? 8 : 4
        radius: 2
        readonly property color base: control.pressed || control.hovered ? Theme.colors.textDim : Theme.colors.textFaint
        color: Qt.rgba(base.r, base.g, base.b, (control.pressed ? 220 : control.hovered ? 180 : 120) / 255)
    }
    background: Item {}
}
