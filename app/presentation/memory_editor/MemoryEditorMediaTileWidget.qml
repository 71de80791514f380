import QtQuick
import QtQuick.Controls
import Quillane

// One medium of the open album in a square cell (its tile leaves `gap` free at the right and below):
// the thumbnail with a camera mark on videos; a frame already is veiled with "Added" and takes no
// taps; a picked one is tinted gold with a gold border; the others show a selection circle.
Item {
    id: tile
    objectName: "memoryEditorMediaTile"
    required property real mediaId
    required property string thumbUrl
    required property bool isVideo
    required property bool isFrame
    required property bool picked
    property real gap: 0
    signal tapped()

    Item {
        id: face
        width: tile.width - tile.gap
        height: tile.height - tile.gap

        RoundedClip {
            anchors.fill: parent
            radius: Theme.radius.media
            Rectangle { anchors.fill: parent; color: Theme.colors.surface2 }
            CacheWidget {
                anchors.fill: parent
                url: tile.thumbUrl
                mediaId: tile.mediaId
                fit: Image.PreserveAspectCrop
                maxRetries: 2
                retryInterval: 3000
                errorWidget: Item { }
            }
            Rectangle {
                anchors.fill: parent
                visible: tile.picked
                color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.25)
            }
            Rectangle {
                objectName: "memoryEditorAddedVeil"
                anchors.fill: parent
                visible: tile.isFrame
                color: Qt.rgba(0, 0, 0, 0.55)
                AppText {
                    anchors.centerIn: parent
                    rawText: L10n.current.memoryEditorAdded
                    upperCase: true
                    textStyle: Theme.styles.buttonGold
                    color: "white"
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            visible: tile.picked
            color: "transparent"
            radius: Theme.clampRadius(Theme.radius.media, width, height)
            border.width: 2
            border.color: Theme.colors.gold
        }
        AppIcon {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 5
            visible: tile.isVideo
            name: "videocam"
            size: 16
            color: "white"
        }
        Rectangle {
            objectName: "memoryEditorPickCircle"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: 18
            height: 18
            radius: 9
            visible: !tile.isFrame
            color: tile.picked ? Theme.colors.gold : Qt.rgba(0, 0, 0, 0.35)
            border.width: tile.picked ? 0 : 1
            border.color: Qt.rgba(1, 1, 1, 0.85)
            AppIcon {
                anchors.centerIn: parent
                visible: tile.picked
                name: "check"
                size: 14
                color: Theme.colors.ctaText
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: !tile.isFrame
            cursorShape: Qt.PointingHandCursor
            onClicked: tile.tapped()
        }
    }
}
