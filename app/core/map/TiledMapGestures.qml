import QtQuick
import Quillane

// The gestures of a TiledMapView, as a layer of it below the items that take taps of their own: a
// drag moves the map and flings on, the wheel zooms about the pointer, a touchpad pinch (where the
// system delivers one) zooms and moves, a double click zooms in about its point, and a held double
// click dragged down or up zooms in or out about where it began. No rotation.
Item {
    id: gestures
    required property TiledMapView map
    // Zoom levels per notch of the wheel, and pixels of a double-click drag per zoom level.
    property real wheelStep: 0.5
    property real dragZoomPixels: 120
    property bool dragEnabled: true
    property bool wheelEnabled: true
    property bool pinchEnabled: true
    property bool doubleClickEnabled: true
    readonly property bool dragging: drag.active
    anchors.fill: parent

    property double lastTapAt: 0
    property point lastTapPoint
    property bool secondPress: false
    property bool zoomDragging: false
    property point zoomAnchor
    property real zoomStart: 0
    property vector2d lastTranslation: Qt.vector2d(0, 0)

    function near(a, b) {
        return Math.abs(a.x - b.x) < 24 && Math.abs(a.y - b.y) < 24
    }

    TapHandler {
        id: taps
        enabled: gestures.doubleClickEnabled
        gesturePolicy: TapHandler.DragThreshold
        onPressedChanged: {
            if (!pressed)
                return
            gestures.map.stopFling()
            gestures.secondPress = Date.now() - gestures.lastTapAt < Qt.styleHints.mouseDoubleClickInterval
                    && gestures.near(point.pressPosition, gestures.lastTapPoint)
        }
        onTapped: (eventPoint) => {
            gestures.lastTapAt = Date.now()
            gestures.lastTapPoint = eventPoint.position
        }
        onDoubleTapped: (eventPoint) => {
            gestures.lastTapAt = 0
            gestures.map.zoomAround(eventPoint.position.x, eventPoint.position.y, gestures.map.zoom + 1)
        }
    }

    DragHandler {
        id: drag
        target: null
        enabled: gestures.dragEnabled
        onActiveChanged: {
            if (active) {
                gestures.lastTranslation = Qt.vector2d(0, 0)
                gestures.zoomDragging = gestures.secondPress && gestures.doubleClickEnabled
                gestures.lastTapAt = 0
                if (gestures.zoomDragging) {
                    gestures.zoomAnchor = centroid.pressPosition
                    gestures.zoomStart = gestures.map.zoom
                } else {
                    gestures.map.beginDrag()
                }
            } else if (gestures.zoomDragging) {
                gestures.zoomDragging = false
            } else {
                gestures.map.endDrag()
            }
        }
        onTranslationChanged: {
            if (!active)
                return
            const step = translation.minus(gestures.lastTranslation)
            gestures.lastTranslation = translation
            if (gestures.zoomDragging)
                gestures.map.zoomAround(gestures.zoomAnchor.x, gestures.zoomAnchor.y,
                                        gestures.zoomStart + translation.y / gestures.dragZoomPixels)
            else
                gestures.map.dragBy(step.x, step.y)
        }
    }

    WheelHandler {
        target: null
        enabled: gestures.wheelEnabled
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: (event) => {
            const notches = event.angleDelta.y / 120
            if (notches !== 0)
                gestures.map.zoomAround(event.x, event.y, gestures.map.zoom + notches * gestures.wheelStep)
        }
    }

    PinchHandler {
        id: pinch
        target: null
        enabled: gestures.pinchEnabled
        property real startZoom: 0
        property vector2d lastTranslation: Qt.vector2d(0, 0)
        onActiveChanged: {
            if (active) {
                startZoom = gestures.map.zoom
                lastTranslation = Qt.vector2d(0, 0)
                gestures.map.stopFling()
            }
        }
        onUpdated: {
            if (!active)
                return
            const step = translation.minus(lastTranslation)
            lastTranslation = translation
            gestures.map.panBy(step.x, step.y)
            gestures.map.zoomAround(centroid.position.x, centroid.position.y, startZoom + Math.log2(Math.max(0.01, activeScale)))
        }
    }
}
