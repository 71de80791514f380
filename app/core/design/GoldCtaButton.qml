import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The call-to-action button with the gold glow; the label scales down to fit.
AbstractButton {
    id: control
    property string label
    property string leadingAsset
    property real buttonHeight: 48
    signal activated()

    implicitHeight: buttonHeight
    implicitWidth: row.implicitWidth + 40
    hoverEnabled: true
    // A tap does not take the keyboard focus from a text field.
    focusPolicy: Qt.TabFocus
    onClicked: activated()

    background: Item {
        GradientBox {
            anchors.fill: parent
            radius: Theme.radius.button
            stops: Theme.primaryButtonStops
            shadow: Theme.goldGlow
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: control.pressed ? "#1EFFFFFF" : control.hovered ? "#0DFFFFFF" : "transparent"
        }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            scale: Math.min(1, (control.width - 40) / Math.max(1, implicitWidth))
            VectorIcon {
                visible: control.leadingAsset !== ""
                source: control.leadingAsset
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                rawText: control.label
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: Theme.colors.ctaText
                elide: Text.ElideNone
                wrapMode: Text.NoWrap
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
