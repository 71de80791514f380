import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The two buttons of dialogs: primary (gradient, danger when destructive) or outline.
AbstractButton {
    id: control
    property string label
    property string iconAsset
    property bool primary: false
    property bool destructive: false

    implicitHeight: 44
    implicitWidth: Math.max(96, content.implicitWidth + 32)
    opacity: primary && !enabled ? 0.4 : 1
    hoverEnabled: true
    // A tap does not take the keyboard focus from a text field.
    focusPolicy: Qt.TabFocus
    HoverHandler { cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

    background: Item {
        GradientBox {
            anchors.fill: parent
            visible: control.primary
            radius: Theme.radius.control
            stops: control.destructive ? Theme.dangerButtonStops : Theme.primaryButtonStops
            shadow: !control.enabled ? null : control.destructive ? Theme.dangerGlow : Theme.goldGlow
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            color: control.pressed ? "#1EFFFFFF" : control.hovered && control.enabled ? "#0DFFFFFF" : "transparent"
            border.width: control.primary ? 0 : 1
            border.color: Theme.colors.line
        }
    }
    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            VectorIcon {
                visible: control.iconAsset !== ""
                source: control.iconAsset
                width: 14
                height: 14
                color: control.primary ? Theme.colors.ctaText : Theme.colors.text
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                rawText: control.label
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: control.primary ? Theme.colors.ctaText : Theme.colors.text
                width: Math.min(implicitWidth, control.availableWidth - 16 - (control.iconAsset !== "" ? 22 : 0))
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
