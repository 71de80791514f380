import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// A 44-high outlined button with an upper-case label and an optional leading icon (accent: gold).
AbstractButton {
    id: button
    property string label
    property string iconAsset: ""
    property bool accent: false
    implicitHeight: 44
    implicitWidth: row.implicitWidth + 32
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    background: Rectangle {
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: button.hovered ? Theme.colors.surface2 : "transparent"
        border.color: button.accent ? Theme.colors.gold : Theme.colors.line
        border.width: 1
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            VectorIcon {
                visible: button.iconAsset !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: button.iconAsset
                color: button.accent ? Theme.colors.gold : Theme.colors.text
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: button.label
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: button.accent ? Theme.colors.gold : Theme.colors.text
            }
        }
    }
}
