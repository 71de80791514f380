import QtQuick
import Quillane

// The grid's first tile: a dashed gold square with a framed plus (a spinner while an upload runs,
// when taps are ignored) and "Add" under it; a tap chooses an audio file to upload.
Item {
    id: tile
    objectName: "musicPickerAddTile"
    property bool uploading: false
    signal tapped()

    Item {
        id: square
        width: parent.width
        height: width
        DashedOutline {
            anchors.fill: parent
            color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.55)
            lineWidth: 1
            dash: 6
            gap: 4
            radius: Theme.radius.media
        }
        Rectangle {
            anchors.centerIn: parent
            width: 44
            height: 44
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.55)
            VectorIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: !tile.uploading
                source: "assets/vectors/icons/plus.svg"
                color: Theme.colors.gold
            }
            LoadIndicateWidget {
                objectName: "musicPickerUploading"
                anchors.centerIn: parent
                size: 24
                visible: tile.uploading
            }
        }
    }
    AppText {
        anchors.top: square.bottom
        anchors.topMargin: 8
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.musicPickerAdd
        upperCase: true
        textStyle: Theme.styles.buttonGold
        color: Theme.colors.gold
        maximumLineCount: 1
    }
    TapHandler {
        enabled: !tile.uploading
        onTapped: tile.tapped()
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
