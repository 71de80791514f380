import QtQuick
import Quillane

// One file of the day grid: its thumbnail, the border, the selected and locked veils, the video mark with
// its duration, and at the top left the upload badge of a locked file or the selection checkbox.
Item {
    id: tile
    // A tile of LocalGalleryGrid: path, toneIndex, isVideo, duration, selected, locked, badge.
    property var file: ({})
    property bool selectionMode: false
    signal tapped()
    signal longPressed()
    objectName: "gridTile"

    LocalGalleryThumbnailWidget {
        anchors.fill: parent
        path: tile.file.path || ""
        toneIndex: tile.file.toneIndex || 0
        displaySize: 200
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: tile.file.selected ? 2 : 1
        border.color: tile.file.selected ? Theme.colors.gold : Theme.colors.lineSoft
    }
    Rectangle {
        anchors.fill: parent
        visible: !!tile.file.selected
        color: Theme.colors.gold
        opacity: 0.12
    }
    Rectangle {
        objectName: "lockedVeil"
        anchors.fill: parent
        visible: !!tile.file.locked
        color: "black"
        opacity: 0.35
    }
    AppIcon {
        anchors.centerIn: parent
        visible: !!tile.file.isVideo
        name: "play_arrow"
        size: 20
        color: Qt.rgba(Theme.colors.text.r, Theme.colors.text.g, Theme.colors.text.b, 0.9)
    }
    AppText {
        objectName: "tileDuration"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        visible: !!tile.file.isVideo
        textStyle: Theme.styles.code
        color: Theme.colors.text
        rawText: tile.file.duration || ""
    }
    // The upload badge of a locked file.
    Rectangle {
        objectName: "tileBadge"
        x: 8
        y: 8
        width: 20
        height: 20
        radius: 10
        visible: tile.file.badge === "stored" || tile.file.badge === "pending"
        color: tile.file.badge === "stored" ? Theme.colors.gold : Qt.rgba(0, 0, 0, 0.55)
        border.width: 1.5
        border.color: Theme.colors.gold
        AppIcon {
            anchors.centerIn: parent
            name: tile.file.badge === "stored" ? "check" : "cloud_upload"
            size: 12
            color: tile.file.badge === "stored" ? Theme.colors.ctaText : Theme.colors.gold
        }
    }
    // The selection checkbox of a file that can be chosen.
    Rectangle {
        objectName: "tileCheckbox"
        x: 8
        y: 8
        width: 20
        height: 20
        radius: 10
        visible: tile.selectionMode && !tile.file.locked
        color: tile.file.selected ? Theme.colors.gold : Qt.rgba(0, 0, 0, 0.25)
        border.width: 1.5
        border.color: tile.file.selected ? Theme.colors.gold
                                         : Qt.rgba(Theme.colors.text.r, Theme.colors.text.g, Theme.colors.text.b, 0.7)
        Behavior on color { ColorAnimation { duration: 180 } }
        Behavior on border.color { ColorAnimation { duration: 180 } }
        AppIcon {
            anchors.centerIn: parent
            name: "check"
            size: 12
            color: Theme.colors.ctaText
            opacity: tile.file.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tapped()
        onPressAndHold: tile.longPressed()
    }
}
