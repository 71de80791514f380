import QtQuick
import Quillane

// A small chip of a link card: an icon and an upper-case label.
Rectangle {
    id: chip
    property string icon
    property string label
    implicitWidth: content.implicitWidth + 14
    implicitHeight: 20
    width: implicitWidth
    height: implicitHeight
    radius: Theme.clampRadius(Theme.radius.pill, width, height)
    color: Theme.colors.surface2
    border.color: Theme.colors.lineSoft
    border.width: 1
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        VectorIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            source: chip.icon
            color: Theme.colors.textDim
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            rawText: chip.label
            upperCase: true
            textStyle: Theme.styles.statLabel
            color: Theme.colors.textDim
        }
    }
}
