import QtQuick
import Quillane

// The pan-and-zoom area of the viewer's photo and video: touchpad pinch and wheel zoom around the
// pointer (1× to 5×), panning inside the picture while zoomed. A one-pointer drag released on the
// unzoomed picture reports its velocity (px/s); a zoomed picture or a pinch never does.
Item {
    id: root
    default property alias content: surface.data
    // The picture's size inside the area at 1× (the area's size when it fills it).
    property real pictureWidth: width
    property real pictureHeight: height
    readonly property real maxZoom: 5
    property real zoom: 1
    property real panX: 0
    property real panY: 0
    readonly property bool isZoomed: zoom > 1.01
    property int pointerCount: 0
    signal flung(real vx, real vy)
    signal tapped()
    signal doubleTapped()

    clip: true

    function clampPan() {
        const pw = Math.max(1, pictureWidth) * zoom
        const ph = Math.max(1, pictureHeight) * zoom
        const mx = Math.max(0, (pw - width) / 2), my = Math.max(0, (ph - height) / 2)
        panX = Math.max(-mx, Math.min(mx, panX))
        panY = Math.max(-my, Math.min(my, panY))
    }
    // Zooms to `next` keeping the picture point under (px, py) where it is.
    function zoomAt(px, py, next) {
        next = Math.max(1, Math.min(maxZoom, next))
        const cx = width / 2, cy = height / 2
        const ux = (px - cx - panX) / zoom, uy = (py - cy - panY) / zoom
        zoom = next
        panX = px - cx - ux * next
        panY = py - cy - uy * next
        if (zoom <= 1.01) { zoom = 1; panX = 0; panY = 0 }
        clampPan()
    }

    Item {
        id: surface
        objectName: "viewerPictureContent"
        width: root.width
        height: root.height
        transform: [
            Scale { origin.x: surface.width / 2; origin.y: surface.height / 2; xScale: root.zoom; yScale: root.zoom },
            Translate { x: root.panX; y: root.panY }
        ]
    }

    DragHandler {
        target: null
        property real lastX: 0
        property real lastY: 0
        // The pointer's velocity at its last move (Qt's, from the events' own timestamps).
        property point lastVelocity: Qt.point(0, 0)
        onActiveChanged: {
            if (active) {
                root.pointerCount = Math.max(1, root.pointerCount)
                lastVelocity = Qt.point(0, 0)
                lastX = centroid.position.x
                lastY = centroid.position.y
            } else {
                const v = lastVelocity
                if (!root.isZoomed && root.pointerCount < 2)
                    root.flung(v.x, v.y)
                root.pointerCount = 0
            }
        }
        onCentroidChanged: {
            if (!active)
                return
            const x = centroid.position.x, y = centroid.position.y
            lastVelocity = Qt.point(centroid.velocity.x, centroid.velocity.y)
            if (root.isZoomed) {
                root.panX += x - lastX
                root.panY += y - lastY
                root.clampPan()
            }
            lastX = x
            lastY = y
        }
    }
    PinchHandler {
        target: null
        property real lastScale: 1
        // A pinch is a gesture of two pointers: it never reports a swipe.
        onActiveChanged: { lastScale = 1; if (active) root.pointerCount = 2 }
        onActiveScaleChanged: {
            root.zoomAt(centroid.position.x, centroid.position.y, root.zoom * activeScale / lastScale)
            lastScale = activeScale
        }
    }
    WheelHandler {
        target: null
        onWheel: event => {
            const steps = event.angleDelta.y / 120
            if (steps !== 0)
                root.zoomAt(event.x, event.y, root.zoom * Math.pow(1.2, steps))
        }
    }
    TapHandler {
        onTapped: root.tapped()
        onDoubleTapped: root.doubleTapped()
    }
}
