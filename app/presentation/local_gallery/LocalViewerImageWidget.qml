import QtQuick
import Quillane

// One photo of the viewer: its 1200 px preview fitted and centred, panned by dragging and zoomed with
// the wheel at the pointer or a pinch; the loading mark first, a broken-image mark without a preview.
Item {
    id: root
    property string path
    property bool active: true
    // Set by the viewer from the reported scale: panning instead of paging.
    property bool zoomed: false
    readonly property real zoomScale: flick.contentWidth / Math.max(1, flick.width)
    objectName: "viewerImagePage"

    LocalViewerPreviewState {
        id: preview
        path: root.path
    }

    // Zooms to the factor around a point of the view.
    function zoomAt(factor, x, y) {
        const next = Math.max(1, Math.min(6, root.zoomScale * factor))
        flick.resizeContent(flick.width * next, flick.height * next, Qt.point(x + flick.contentX, y + flick.contentY))
        flick.returnToBounds()
    }
    function resetZoom() {
        flick.resizeContent(flick.width, flick.height, Qt.point(0, 0))
        flick.contentX = 0
        flick.contentY = 0
    }
    onActiveChanged: if (!active) resetZoom()

    Flickable {
        id: flick
        objectName: "viewerZoom"
        anchors.fill: parent
        contentWidth: width
        contentHeight: height
        clip: true
        // Panning only while zoomed; otherwise drags page.
        interactive: root.zoomed
        boundsBehavior: Flickable.StopAtBounds
        onWidthChanged: if (!root.zoomed) { contentWidth = width; contentHeight = height }
        onHeightChanged: if (!root.zoomed) { contentWidth = width; contentHeight = height }

        PinchArea {
            width: flick.contentWidth
            height: flick.contentHeight
            property real startScale: 1
            onPinchStarted: startScale = root.zoomScale
            onPinchUpdated: pinch => root.zoomAt(startScale * pinch.scale / root.zoomScale, pinch.center.x - flick.contentX, pinch.center.y - flick.contentY)
            LocalEncodedImage {
                objectName: "viewerImage"
                anchors.fill: parent
                cover: false
                decodeSize: 0
                bytes: preview.bytes
                visible: preview.loaded && preview.hasBytes
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: wheel => {
                    root.zoomAt(wheel.angleDelta.y > 0 ? 1.25 : 0.8, wheel.x - flick.contentX, wheel.y - flick.contentY)
                    wheel.accepted = true
                }
            }
        }
    }
    LoadIndicateWidget {
        anchors.centerIn: parent
        size: 50
        visible: !preview.loaded
    }
    AppIcon {
        objectName: "viewerBrokenImage"
        anchors.centerIn: parent
        visible: preview.loaded && !preview.hasBytes
        name: "broken_image"
        size: 48
        color: Qt.rgba(1, 1, 1, 0.24)
    }
}
