import QtQuick
import Quillane

// The windowed content area: the file on screen, the corner brackets and the navigation arrows. Any
// pointer release shows the navigation again; a double click switches to the fullscreen layout.
Item {
    id: root
    required property MediaViewerSession session
    clip: true

    MediaViewerFileViewWidget {
        anchors.fill: parent
        onToggleFullscreenRequested: root.session.toggleFullscreen()
        session: root.session
        onDoubleTapped: root.session.toggleFullscreen()
    }
    MediaViewerBracketsWidget { anchors.fill: parent }
    MediaViewerNavigationLayer {
        anchors.fill: parent
        session: root.session
    }
    // Sees every release without taking it from the views below.
    PointHandler {
        onActiveChanged: if (!active) root.session.content.pointerReleased()
    }
    Component.onCompleted: session.content.restart()
}
