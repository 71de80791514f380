import QtQuick
import Quillane

// The strip's first tile when the user may manage memories: a dashed gold frame with a ringed plus
// and "Create"; a tap starts a new memory.
Item {
    id: tile
    objectName: "memoriesCreateTile"
    width: 116
    height: 150
    signal tapped()

    DashedOutline {
        anchors.fill: parent
        color: Theme.colors.gold
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 10
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            radius: 20
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.gold
            VectorIcon {
                anchors.centerIn: parent
                width: 16
                height: 16
                source: "assets/vectors/icons/plus.svg"
                color: Theme.colors.gold
            }
        }
        AppText {
            objectName: "memoriesCreateLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.memoryEditorCreateTile
            upperCase: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            textStyle: Theme.styles.buttonGold
            color: Theme.colors.gold
        }
    }
    // A mouse area, not a tap handler, so that clicks meant for a sheet above never reach it.
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tapped()
    }
}
