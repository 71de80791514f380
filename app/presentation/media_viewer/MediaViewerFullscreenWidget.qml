import QtQuick
import Quillane

// The fullscreen layout: the file fills the black page; over it a layer of controls (back, the action
// bar, the arrows) fades with the navigation over 240 ms. Hidden, the layer takes no pointer at all
// (no hover, no tooltip, no click: those reach the file), and the first release or move shows it.
// A double click returns to the windowed layout; the info action opens the EXIF sheet.
Rectangle {
    id: root
    required property MediaViewerSession session
    // A video played to its end here: the slideshow's cue to move on.
    signal videoEnded()
    signal back()
    color: "black"

    readonly property var bar: {
        root.session.revision
        L10n.current
        const w = root.Window.window ? root.Window.window.width : root.width
        const h = root.Window.window ? root.Window.window.height : root.height
        return root.session.fullscreenBar(Theme.colors.gold, w, h)
    }

    MediaViewerFileViewWidget {
        anchors.fill: parent
        fullscreen: true
        // The video's fullscreen button closes the viewer, as the back control does.
        onToggleFullscreenRequested: root.back()
        onVideoEnded: { root.session.content.videoEnded(); root.videoEnded() }
        session: root.session
        viewKey: root.session.current.fullscreenKey || ""
        onDoubleTapped: root.session.exitFullscreen()
    }
    PointHandler {
        onActiveChanged: if (!active) root.session.content.pointerReleased()
    }
    // A pointer moving over the window is the desktop's touch: it shows the controls. Only a move
    // counts: the window hands a resting pointer's place in again whenever the scene under it changes.
    HoverHandler {
        property point last: Qt.point(-1, -1)
        onPointChanged: {
            if (!hovered)
                return
            const at = point.scenePosition
            if (at.x === last.x && at.y === last.y)
                return
            last = at
            root.session.content.pointerReleased()
        }
    }
    Item {
        objectName: "viewerFullscreenControls"
        anchors.fill: parent
        opacity: root.session.content.navVisible ? 1 : 0
        enabled: root.session.content.navVisible
        // Gone once faded out: a disabled control would still take hover and show its tooltip.
        visible: opacity > 0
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
        MediaViewerActionsBarWidget {
            objectName: "viewerFullscreenActions"
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 16
            bar: root.bar
            overlay: true
        }
        MediaViewerNavigationLayer {
            anchors.fill: parent
            session: root.session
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
    Connections {
        target: root.session
        function onExifSheetRequested() { AppSheets.show(exifSheet, root, { session: root.session }) }
    }
    Component {
        id: exifSheet
        MediaViewerExifSheetWidget { }
    }
    Component.onCompleted: session.content.restart()
}
