import QtQuick
import Quillane

// A small rounded label over the map: an icon and one line of text. Takes no input.
Rectangle {
    id: pill
    property string iconAsset
    property string text
    property var textStyle: Theme.styles.code
    property bool upperCase: false
    property alias textItem: label
    implicitHeight: 28
    implicitWidth: row.implicitWidth + 24
    radius: Theme.clampRadius(Theme.radius.pill, width, height)
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.line
    enabled: false
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        VectorIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            source: pill.iconAsset
            color: Theme.colors.gold
        }
        AppText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            rawText: pill.text
            upperCase: pill.upperCase
            textStyle: pill.textStyle
            color: Theme.colors.text
        }
    }
}
