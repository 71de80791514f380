import QtQuick
import Quillane

// One server video of the viewer: streams at once (the chosen tier, else the item's stream, else its
// file), zoomable like the photo, with its own controls and the quality sheet once the server has
// told which renditions exist. In precedence: the failure mark, the loading indicator, the picture.
// A one-pointer fling on the unzoomed picture is reported; `videoEnded` once per opened player.
Item {
    id: root
    // The file as the session gives it (id, hlsUrl, fileUrl).
    property var file: ({})
    property bool isFullscreen: false
    readonly property alias video: video
    readonly property alias isZoomed: area.isZoomed
    signal toggleFullscreen()
    signal videoEnded()
    signal flung(real vx, real vy)
    signal tapped()
    signal doubleTapped()

    MediaViewerVideoState {
        id: video
        onVideoEnded: root.videoEnded()
    }
    Component.onCompleted: video.file = root.file
    Component.onDestruction: video.release()

    readonly property bool showsPicture: !video.failed && video.opened && video.controller !== null

    function openQuality() {
        if (!video.hasVideoInfo)
            return
        const contents = video.qualitySheet(L10n.current.mediaViewerQualityAuto)
        AppSheets.show(qualitySheet, root, { rows: contents.rows, hd: contents.hd }, function(choice) {
            if (!choice)
                return
            if (choice.requestHd)
                video.requestHd()
            else
                video.switchQuality(choice.height)
        })
    }
    Component {
        id: qualitySheet
        MediaViewerQualitySheetWidget { }
    }

    MediaViewerPanZoomArea {
        id: area
        anchors.fill: parent
        pictureWidth: surface.width
        pictureHeight: surface.height
        onFlung: (vx, vy) => root.flung(vx, vy)
        onTapped: {
            if (controlsLoader.item)
                controlsLoader.item.logic.togglePlayPause()
            root.tapped()
        }
        onDoubleTapped: root.doubleTapped()

        AppVideoView {
            id: surface
            objectName: "viewerVideoSurface"
            anchors.centerIn: parent
            visible: root.showsPicture
            controller: root.showsPicture ? video.controller : null
            readonly property real ratio: video.aspectRatio
            width: Math.min(parent.width, parent.height * ratio)
            height: width / ratio
        }
    }

    Loader {
        id: controlsLoader
        anchors.fill: parent
        active: root.showsPicture
        sourceComponent: MediaViewerVideoControlsWidget {
            mediaId: String(root.file.id || 0)
            controller: video.controller
            isFullscreen: root.isFullscreen
            hasQuality: video.hasVideoInfo
            onOpenQuality: root.openQuality()
            onToggleFullscreen: root.toggleFullscreen()
        }
    }

    LoadIndicateWidget {
        objectName: "viewerVideoLoading"
        anchors.centerIn: parent
        size: 50
        visible: !video.failed && !root.showsPicture
    }
    AppIcon {
        objectName: "viewerVideoFailed"
        anchors.centerIn: parent
        visible: video.failed
        name: "videocam_off"
        size: 48
        color: Theme.colors.textFaint
    }
}
