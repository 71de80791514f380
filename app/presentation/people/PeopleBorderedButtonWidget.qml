import QtQuick
import Quillane

// A bordered header button: an icon (a vector asset or a glyph of the icon font) and, unless empty,
// a label.
Rectangle {
    id: button
    property string iconAsset: ""
    property string iconName: ""
    property string label: ""
    signal activated()
    implicitWidth: label === "" ? 36 : row.implicitWidth + 28
    implicitHeight: 36
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: hover.hovered ? Theme.colors.lineSoft : "transparent"
    border.width: 1
    border.color: Theme.colors.line

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        VectorIcon {
            visible: button.iconAsset !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: button.iconAsset
            color: Theme.colors.textDim
        }
        AppIcon {
            visible: button.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: button.iconName
            size: 18
            color: Theme.colors.textDim
        }
        AppText {
            visible: button.label !== ""
            anchors.verticalCenter: parent.verticalCenter
            rawText: button.label
            upperCase: true
            textStyle: Theme.styles.buttonGold
            color: Theme.colors.textDim
        }
    }
    MouseArea {
        id: hover
        readonly property bool hovered: containsMouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
