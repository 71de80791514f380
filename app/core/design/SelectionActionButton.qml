import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// An action of a selection bar: gold outline, danger fill, or dimmed when disabled. Compact, it is a
// small round icon button whose label is its tooltip, outline and icon in gold (danger: the danger
// colour), greyed out when disabled.
AbstractButton {
    id: control
    property string iconAsset
    property string label
    property bool danger: false
    property bool compact: false
    signal activated()

    readonly property color accent: danger ? Theme.colors.danger : Theme.colors.gold
    readonly property color ink: !enabled ? Theme.colors.textFaint
                                 : compact ? accent
                                 : danger ? Theme.colors.ctaText : Theme.colors.gold

    implicitHeight: compact ? 36 : 40
    implicitWidth: compact ? 36 : row.implicitWidth + 32
    hoverEnabled: true
    // A tap does not take the keyboard focus from a text field.
    focusPolicy: Qt.TabFocus
    onClicked: if (enabled) activated()
    ToolTip.visible: hovered && label !== ""
    ToolTip.text: label
    HoverHandler { cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

    background: Rectangle {
        radius: control.compact ? width / 2 : Theme.clampRadius(Theme.radius.button, width, height)
        color: control.enabled && control.danger && !control.compact ? Theme.colors.danger : Theme.colors.surface
        border.width: 1
        border.color: !control.enabled ? Theme.colors.line : control.accent
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            scale: control.compact ? 1 : Math.min(1, (control.width - 32) / Math.max(1, implicitWidth))
            VectorIcon { source: control.iconAsset; color: control.ink; width: 16; height: 16; anchors.verticalCenter: parent.verticalCenter }
            AppText {
                visible: !control.compact
                rawText: control.label
                textStyle: Theme.styleWith(Theme.styles.bodyMedium, { size: 13 })
                color: control.ink
                elide: Text.ElideNone
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
