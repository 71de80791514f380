import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// A flat button of the editor's bars: an optional icon over or beside its label.
AbstractButton {
    id: control
    property var pal: Theme.palettes.dark
    property string label
    property string glyph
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
        color: control.selected ? control.pal.goldFade
             : control.pressed ? control.pal.surfaceHi
             : control.hovered ? control.pal.surface2 : "transparent"
        border.width: control.selected ? 1 : 0
        border.color: control.pal.gold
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
                visible: control.glyph !== ""
                name: control.glyph
                size: control.stacked ? 22 : 18
                color: control.selected ? control.pal.gold : control.pal.text
            }
            AppText {
                visible: control.label !== ""
                rawText: control.label
                textStyle: Theme.styles.bodySm
                color: control.selected ? control.pal.gold : control.pal.text
            }
        }
    }
}
