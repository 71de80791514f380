import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import Quillane

// The application's modal sheet: rises from the bottom edge of the window with rounded top corners
// over a dark barrier (stronger in the dark theme); what lies behind it is blurred (blurSource, else
// the window's content). Its height follows its content up to maxHeightFraction of the window, or,
// with snapPoints (fractions of the window height such as [0.5, 0.75, 0.95]), it opens at
// initialSnap and is dragged between them. The sheet completes through finished(value): the value of
// closeWith(value), or undefined when it was dismissed (barrier, Escape, dragged down).
// Open it through AppSheets.show, which hands the value to a callback.
Popup {
    id: sheet
    property Item blurSource: null
    // The blur of what lies behind (FastBlur's radius; 32 is about a Gaussian of sigma 8).
    property real blurRadius: 32
    property real maxHeightFraction: 0.9
    property real maximumWidth: 560
    property var snapPoints: []
    property real initialSnap: 0.75
    // Dragging the top strip down by this much (or below the lowest snap point by it) closes the sheet.
    property real closeDragDistance: 80
    property var result: undefined
    default property alias sheetContent: body.data
    signal finished(var value)

    readonly property real windowHeight: parent ? parent.height : 800
    readonly property real sheetMaxHeight: windowHeight * maxHeightFraction
    readonly property bool snaps: snapPoints.length > 0
    // The snap point the sheet rests on (snap mode only).
    property real snapFraction: nearestSnap(initialSnap)
    // The height the content may use in snap mode.
    readonly property real contentAreaHeight: height

    function closeWith(value) {
        if (!sheet.visible)
            return
        result = value
        close()
    }

    function nearestSnap(fraction) {
        if (!snaps)
            return 0
        let best = snapPoints[0]
        for (let i = 1; i < snapPoints.length; ++i)
            if (Math.abs(snapPoints[i] - fraction) < Math.abs(best - fraction))
                best = snapPoints[i]
        return best
    }
    function lowestSnap() { return Math.min.apply(Math, snapPoints) }
    function highestSnap() { return Math.max.apply(Math, snapPoints) }

    parent: Overlay.overlay
    width: Math.min(maximumWidth, parent ? parent.width : maximumWidth)
    x: parent ? (parent.width - width) / 2 : 0
    y: windowHeight - height + (snaps ? 0 : dragOffset)
    height: snaps ? Math.max(0, Math.min(windowHeight * highestSnap(), windowHeight * snapFraction - dragOffset))
                  : Math.min(sheetMaxHeight, body.childrenRect.height)
    property real dragOffset: 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Rectangle { color: Theme.sheetBarrier }

    // The page behind is blurred through its own layer while the sheet is up; a sheet opened over
    // another leaves the layer to the first one.
    property Item blurredItem: null
    Component {
        id: blurEffect
        FastBlur { radius: sheet.blurRadius }
    }
    function blurTarget() {
        if (blurSource)
            return blurSource
        const window = sheet.ApplicationWindow.window
        return window ? window.contentItem : null
    }
    function setBlur(on) {
        const target = blurTarget()
        if (on && target && !target.layer.enabled) {
            target.layer.effect = blurEffect
            target.layer.enabled = true
            blurredItem = target
        } else if (!on && blurredItem) {
            blurredItem.layer.enabled = false
            blurredItem = null
        }
    }
    onAboutToShow: {
        result = undefined
        snapFraction = nearestSnap(initialSnap)
        setBlur(true)
    }
    onAboutToHide: setBlur(false)
    Component.onDestruction: setBlur(false)
    onClosed: {
        dragOffset = 0
        finished(result)
    }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 140 } }

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -24 // square bottom corners below the window edge
            radius: 20
            color: Theme.colors.surface
            border.color: Theme.colors.line
            border.width: 1
        }
    }

    contentItem: Item {
        clip: true
        Item {
            id: body
            width: parent.width
            height: sheet.snaps ? parent.height : childrenRect.height
        }
        // Dragging the top strip: down closes the sheet; in snap mode it moves between the snap points.
        Item {
            objectName: "sheetDragStrip"
            width: parent.width
            height: 28
            DragHandler {
                target: null
                xAxis.enabled: false
                onTranslationChanged: sheet.dragOffset = sheet.snaps ? translation.y : Math.max(0, translation.y)
                onActiveChanged: if (!active) sheet.endDrag()
            }
        }
    }

    function endDrag() {
        if (!snaps) {
            if (dragOffset > closeDragDistance)
                close()
            dragOffset = 0
            return
        }
        const reached = (windowHeight * snapFraction - dragOffset) / windowHeight
        dragOffset = 0
        if (reached * windowHeight < lowestSnap() * windowHeight - closeDragDistance)
            close()
        else
            snapFraction = nearestSnap(reached)
    }
}
