import QtQuick
import Quillane

// Wraps the application: a tap that no control handles takes the keyboard focus away.
Item {
    id: root
    default property alias content: holder.data

    TapHandler {
        // Controls that take the press keep it; this only sees taps on empty areas.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        onTapped: {
            var w = root.Window.window
            if (w && w.activeFocusItem && w.activeFocusItem !== root)
                root.forceActiveFocus()
        }
    }
    Item { id: holder; anchors.fill: parent }
}
