import QtQuick
import Quillane

// The previous and next arrows over the picture, 16 px in from the sides; hidden on a small window.
// The layer fades with the controller's navVisible over 240 ms; hidden, it takes no pointer at all
// (no hover, no tooltip, no click).
Item {
    id: root
    required property MediaViewerSession session
    readonly property bool isMobile: ViewShortcuts.isMobile(Qt.size(Window.width, Window.height))
    opacity: session.content.navVisible ? 1 : 0
    enabled: session.content.navVisible
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 240 } }

    MediaViewerNavArrowWidget {
        objectName: "viewerPreviousArrow"
        visible: root.session.hasPrevious && !root.isMobile
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.session.content.previous()
    }
    MediaViewerNavArrowWidget {
        objectName: "viewerNextArrow"
        isNext: true
        visible: root.session.hasNext && !root.isMobile
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.session.content.next()
    }
}
