import QtQuick
import Quillane

// One photo of the viewer, fitted, zoomable (touchpad pinch and wheel, around the pointer, 1× to 5×)
// and pannable inside the picture. Its source: the local edit when one is given (decoded off the
// interface thread at the view's size), else the screen rendition, then the file, then the thumbnail,
// then the unsupported-picture icon. A one-pointer drag released on the unzoomed photo reports its
// velocity; a zoomed photo or a pinch never does.
Item {
    id: root
    // The current file as the session gives it (id, thumbUrl, fileUrl, photoUrl, localEditUrl).
    property var file: ({})
    // The rendition for this window, or the file when there is no photo URL.
    property string screenUrl: ""
    property int retries: 4
    property int retryInterval: 3000
    readonly property real maxZoom: 5
    property real zoom: 1
    property real panX: 0
    property real panY: 0
    readonly property bool isZoomed: zoom > 1.01
    property int pointerCount: 0
    readonly property bool showsLocalEdit: (file.localEditUrl || "") !== "" && localImage.status !== Image.Error
    signal flung(real vx, real vy)
    signal tapped()
    signal doubleTapped()

    clip: true

    function clampPan() {
        const w = root.width, h = root.height
        const pw = Math.max(1, content.pictureWidth) * zoom
        const ph = Math.max(1, content.pictureHeight) * zoom
        const mx = Math.max(0, (pw - w) / 2), my = Math.max(0, (ph - h) / 2)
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
        id: content
        objectName: "viewerPictureContent"
        width: root.width
        height: root.height
        readonly property real pictureWidth: root.showsLocalEdit ? localImage.paintedWidth : width
        readonly property real pictureHeight: root.showsLocalEdit ? localImage.paintedHeight : height
        transform: [
            Scale { origin.x: content.width / 2; origin.y: content.height / 2; xScale: root.zoom; yScale: root.zoom },
            Translate { x: root.panX; y: root.panY }
        ]

        Image {
            id: localImage
            objectName: "viewerLocalEdit"
            anchors.fill: parent
            visible: root.showsLocalEdit
            source: root.file.localEditUrl || ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
        }

        Loader {
            anchors.fill: parent
            active: !root.showsLocalEdit
            sourceComponent: CacheWidget {
                objectName: "viewerPhotoLevel"
                url: root.screenUrl
                fit: Image.PreserveAspectFit
                maxRetries: root.retries
                retryInterval: root.retryInterval
                placeholder: Component { Item { LoadIndicateWidget { anchors.centerIn: parent; size: 50 } } }
                errorWidget: Component {
                    CacheWidget {
                        objectName: "viewerFileLevel"
                        url: root.file.fileUrl || ""
                        fit: Image.PreserveAspectFit
                        maxRetries: root.retries
                        retryInterval: root.retryInterval
                        errorWidget: Component {
                            CacheWidget {
                                objectName: "viewerThumbLevel"
                                url: root.file.thumbUrl || ""
                                fit: Image.PreserveAspectFit
                                maxRetries: root.retries
                                retryInterval: root.retryInterval
                                errorWidget: Component {
                                    Item {
                                        objectName: "viewerUnsupportedIcon"
                                        AppIcon { anchors.centerIn: parent; name: "image_not_supported"; size: 48; color: Theme.colors.textFaint }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    PointerVelocityTracker { id: velocity }

    DragHandler {
        id: drag
        target: null
        property real lastX: 0
        property real lastY: 0
        onActiveChanged: {
            if (active) {
                root.pointerCount = Math.max(1, drag.centroid.points.length)
                velocity.reset()
                lastX = centroid.position.x
                lastY = centroid.position.y
                velocity.add(lastX, lastY, Date.now())
            } else {
                const v = velocity.velocity()
                if (!root.isZoomed && root.pointerCount < 2)
                    root.flung(v.x, v.y)
                root.pointerCount = 0
            }
        }
        onCentroidChanged: {
            if (!active)
                return
            root.pointerCount = Math.max(root.pointerCount, centroid.points.length)
            const x = centroid.position.x, y = centroid.position.y
            velocity.add(x, y, Date.now())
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
