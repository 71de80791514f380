import QtQuick
import Quillane

// The fullscreen layout's picture and its back control: the file fills the black page; the back
// control at the top left fades with the navigation. A double click returns to the windowed layout.
Rectangle {
    id: root
    required property MediaViewerSession session
    // A video played to its end here: the slideshow's cue to move on.
    signal videoEnded()
    signal back()
    color: "black"

    MediaViewerFileViewWidget {
        anchors.fill: parent
        fullscreen: true
        // The video's fullscreen button closes the viewer, as the back control does.
        onToggleFullscreenRequested: root.back()
        onVideoEnded: root.videoEnded()
        session: root.session
        viewKey: root.session.current.fullscreenKey || ""
        onDoubleTapped: root.session.exitFullscreen()
    }
    PointHandler {
        onActiveChanged: if (!active) root.session.content.pointerReleased()
    }
    Item {
        anchors.fill: parent
        opacity: root.session.content.navVisible ? 1 : 0
        enabled: root.session.content.navVisible
        Behavior on opacity { NumberAnimation { duration: 240 } }
        BorderedBackButton {
            objectName: "viewerFullscreenBack"
            x: 16
            y: 16
            size: 36
            iconSize: 18
            hasAction: true
            tooltip: L10n.current.mediaViewerBackTooltip
            backgroundColor: Qt.rgba(Theme.colors.surface.r, Theme.colors.surface.g, Theme.colors.surface.b, 0.8)
            onActivated: root.back()
        }
    }
    // While the file on screen has an edit uploading.
    Rectangle {
        anchors.fill: parent
        visible: root.session.isCurrentEditing
        color: Qt.rgba(0, 0, 0, 0.72)
        LoadIndicateWidget { anchors.centerIn: parent; size: 50 }
        TapHandler { }
    }
    Component.onCompleted: session.content.restart()
}
