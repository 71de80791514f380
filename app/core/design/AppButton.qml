import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The primary gradient button, 48 high; ignores taps while disabled.
AbstractButton {
    id: control
    property string label
    signal activated()

    implicitHeight: 48
    implicitWidth: Math.max(120, labelText.implicitWidth + 32)
    hoverEnabled: true
    // A tap does not take the keyboard focus from a text field.
    focusPolicy: Qt.TabFocus
    onClicked: if (enabled) activated()

    background: Item {
        GradientBox {
            anchors.fill: parent
            radius: Theme.radius.button
            stops: control.enabled ? Theme.primaryButtonStops : Theme.primaryButtonDisabledStops
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: control.pressed ? "#1EFFFFFF" : control.hovered && control.enabled ? "#0DFFFFFF" : "transparent"
        }
    }
    contentItem: AppText {
        id: labelText
        leftPadding: 16
        rightPadding: 16
        rawText: control.label
        upperCase: true
        textStyle: Theme.styles.button
        color: control.enabled ? Theme.colors.ctaText : Theme.primaryButtonDisabledText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
