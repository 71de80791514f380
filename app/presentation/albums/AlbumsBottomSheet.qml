import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import Quillane

// The modal sheet of the album screens: rises from the bottom edge of the window with rounded top
// corners over a dark barrier; what lies behind it (blurSource, when given) is blurred. A tap on the
// barrier, Escape or dragging the grabber down closes it without a result.
Popup {
    id: sheet
    property Item blurSource: null
    property real maxHeightFraction: 0.8
    property real maximumWidth: 560
    default property alias sheetContent: body.data
    readonly property real sheetMaxHeight: (parent ? parent.height : 800) * maxHeightFraction

    parent: Overlay.overlay
    width: Math.min(maximumWidth, parent ? parent.width : maximumWidth)
    x: parent ? (parent.width - width) / 2 : 0
    y: (parent ? parent.height : 0) - height + dragOffset
    height: Math.min(sheetMaxHeight, body.childrenRect.height)
    property real dragOffset: 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Rectangle { color: Theme.barrier }

    // The page behind is blurred through its own layer while the sheet is up; a sheet opened over
    // another leaves the layer to the first one.
    property bool blurredByMe: false
    Component {
        id: blurEffect
        FastBlur { radius: 32 }
    }
    function setBlur(on) {
        if (!blurSource)
            return
        if (on && !blurSource.layer.enabled) {
            blurSource.layer.effect = blurEffect
            blurSource.layer.enabled = true
            blurredByMe = true
        } else if (!on && blurredByMe) {
            blurSource.layer.enabled = false
            blurredByMe = false
        }
    }
    onAboutToShow: setBlur(true)
    onAboutToHide: setBlur(false)
    Component.onDestruction: setBlur(false)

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
        }
        // Dragging the top strip down closes the sheet.
        Item {
            width: parent.width
            height: 28
            DragHandler {
                target: null
                xAxis.enabled: false
                onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
                onActiveChanged: if (!active) {
                    if (sheet.dragOffset > 80)
                        sheet.close()
                    sheet.dragOffset = 0
                }
            }
        }
    }
    onClosed: dragOffset = 0
}
