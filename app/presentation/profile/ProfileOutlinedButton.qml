import QtQuick
import Quillane

// A small outlined button with an icon, for the rows of the profile screens.
Rectangle {
    id: button
    property string label
    property string iconAsset
    property color tint: Theme.colors.gold
    property color labelColor: Theme.colors.text
    property real buttonHeight: 32
    signal activated()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: buttonHeight
    radius: Theme.radius.control
    color: hover.hovered ? Theme.colors.lineSoft : "transparent"
    border.width: 1
    border.color: Theme.colors.line

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        VectorIcon {
            visible: button.iconAsset !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            source: button.iconAsset
            color: button.tint
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            rawText: button.label
            upperCase: true
            textStyle: Theme.styles.buttonGold
            color: button.labelColor
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: button.activated() }
}
