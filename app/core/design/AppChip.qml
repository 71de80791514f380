import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The theme's chip: second surface, faded gold when selected, mono label.
AbstractButton {
    id: control
    property string label
    checkable: true
    focusPolicy: Qt.TabFocus
    implicitHeight: 28
    implicitWidth: text.implicitWidth + 16
    background: Rectangle {
        radius: Theme.radius.button
        color: control.checked ? Theme.colors.goldFade : Theme.colors.surface2
        border.color: Theme.colors.line
        border.width: 1
    }
    contentItem: AppText {
        id: text
        rawText: control.label
        textStyle: Theme.style(Theme.monoFont, 10, 400, 0.3, 0)
        color: control.checked ? Theme.colors.gold : Theme.colors.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
