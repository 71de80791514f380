import QtQuick
import Quillane

// One video of the viewer: plays on open, a tap toggles playback, the play button while paused, the
// seek strip along the bottom; a missing or unplayable file shows the video-off mark.
Item {
    id: root
    property string path
    objectName: "viewerVideoPage"
    readonly property alias state: video

    LocalViewerVideoState {
        id: video
        path: root.path
    }

    MouseArea {
        anchors.fill: parent
        anchors.bottomMargin: seek.height
        onClicked: video.toggle()
    }
    AppVideoView {
        objectName: "viewerVideoSurface"
        anchors.centerIn: parent
        visible: video.ready
        controller: video.controller
        readonly property real ratio: video.aspectRatio
        width: Math.min(parent.width, parent.height * ratio)
        height: width / ratio
    }
    Rectangle {
        objectName: "viewerPlayButton"
        anchors.centerIn: parent
        visible: video.ready && !video.playing
        width: 64
        height: 64
        radius: 32
        color: Qt.rgba(0, 0, 0, 0.4)
        AppIcon { anchors.centerIn: parent; name: "play_arrow"; size: 28; color: Theme.colors.gold }
    }
    LoadIndicateWidget {
        anchors.centerIn: parent
        size: 50
        visible: !video.failed && !video.ready
    }
    AppIcon {
        objectName: "viewerVideoFailed"
        anchors.centerIn: parent
        visible: video.failed
        name: "videocam_off"
        size: 48
        color: Theme.colors.textFaint
    }
    LocalViewerSeekBarWidget {
        id: seek
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: video.ready
        fraction: video.fraction
        onSeekRequested: (x, width) => video.seekAt(x, width)
    }
}
