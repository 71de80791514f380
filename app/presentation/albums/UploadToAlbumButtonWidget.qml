import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The sheet's main button: label in capitals on one line; drawn at 40 % and deaf to taps when disabled.
AbstractButton {
    id: control
    property string label
    property bool active: true
    signal activated()

    implicitHeight: 48
    focusPolicy: Qt.TabFocus
    opacity: active ? 1 : 0.4
    onClicked: if (active) activated()
    background: GradientBox {
        radius: Theme.radius.button
        stops: control.active ? Theme.primaryButtonStops : Theme.primaryButtonDisabledStops
        shadow: control.active ? Theme.goldGlow : null
    }
    contentItem: AppText {
        leftPadding: 16
        rightPadding: 16
        rawText: control.label
        upperCase: true
        textStyle: Theme.styles.button
        color: control.active ? Theme.colors.ctaText : Theme.colors.textDim
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
