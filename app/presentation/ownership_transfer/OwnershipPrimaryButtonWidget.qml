import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The crown sheets' main button: a crown and the label in capitals, in the primary gradient or, with
// `danger`, the danger one. Without an action (`active` false) it is drawn at 40 % and does nothing.
AbstractButton {
    id: button
    property string label
    property bool danger: false
    property bool active: true
    signal activated()

    implicitHeight: 48
    opacity: active ? 1 : 0.4
    focusPolicy: Qt.TabFocus
    onClicked: if (active) activated()
    background: GradientBox {
        radius: Theme.radius.button
        stops: button.danger ? Theme.dangerButtonStops : Theme.primaryButtonStops
        shadow: button.danger ? Theme.dangerGlow : Theme.goldGlow
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8
            VectorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: "assets/vectors/icons/ic_crown.svg"
                color: button.danger ? "#FFFFFFFF" : Theme.colors.ctaText
            }
            AppText {
                objectName: "ownershipButtonLabel"
                anchors.verticalCenter: parent.verticalCenter
                rawText: button.label
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: button.danger ? "#FFFFFFFF" : Theme.colors.ctaText
            }
        }
    }
}
