import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The join screen's primary button: 52 px, the primary gradient with the gold glow, a check icon and
// the label in capitals.
AbstractButton {
    id: button
    property string label
    signal activated()

    implicitHeight: 52
    implicitWidth: row.implicitWidth + 40
    focusPolicy: Qt.TabFocus
    onClicked: activated()
    background: GradientBox {
        radius: Theme.radius.button
        stops: Theme.primaryButtonStops
        shadow: Theme.goldGlow
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            VectorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: "assets/vectors/icons/check.svg"
                color: Theme.colors.ctaText
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: button.label
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: Theme.colors.ctaText
            }
        }
    }
}
