import QtQuick
import Quillane

// The volume of the video controls: the icon mutes and unmutes; hovering opens an 80 px slider.
Row {
    id: root
    required property MediaViewerVideoControls logic
    spacing: 2
    objectName: "videoVolume"

    HoverHandler { onHoveredChanged: root.logic.volumeHovered(hovered) }

    MediaViewerVideoBarButton {
        objectName: "videoVolumeButton"
        iconName: root.logic.volumeIcon
        onClicked: root.logic.toggleMute()
    }
    Item {
        anchors.verticalCenter: parent.verticalCenter
        width: root.logic.volumeExpanded ? 80 : 0
        height: 18
        clip: true
        Behavior on width { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }
        MediaViewerVideoSliderWidget {
            objectName: "videoVolumeSlider"
            width: 80
            shownValue: root.logic.volume
            onMoved: root.logic.applyVolume(value)
        }
    }
}
