import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// A flat button of the editor's bars: an optional icon over or beside its label.
AbstractButton {
    id: control
    property var palette: Theme.palettes.dark
    property string label
    property string icon
    property bool stacked: false
    property bool selected: false
    signal activated()

    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    implicitHeight: stacked ? 60 : 36
    implicitWidth: Math.max(stacked ? 76 : 36, content.implicitWidth + 20)
    opacity: enabled ? 1 : 0.38
    onClicked: if (enabled) activated()
    Accessible.name: label

    background: Rectangle {
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        color: control.selected ? control.palette.goldFade
             : control.pressed ? control.palette.surfaceHi
             : control.hovered ? control.palette.surface2 : "transparent"
        border.width: control.selected ? 1 : 0
        border.color: control.palette.gold
    }
    contentItem: Item {
        Grid {
            id: content
            anchors.centerIn: parent
            columns: control.stacked ? 1 : 2
            spacing: control.stacked ? 4 : 6
            horizontalItemAlignment: Grid.AlignHCenter
            verticalItemAlignment: Grid.AlignVCenter
            AppIcon {
                visible: control.icon !== ""
                name: control.icon
                size: control.stacked ? 22 : 18
                color: control.selected ? control.palette.gold : control.palette.text
            }
            AppText {
                visible: control.label !== ""
                rawText: control.label
                textStyle: Theme.styles.bodySm
                color: control.selected ? control.palette.gold : control.palette.text
            }
        }
    }
}
