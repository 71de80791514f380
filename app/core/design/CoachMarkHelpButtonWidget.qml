import QtQuick
import Quillane

// The "?" of a screen's header: starts the coach marks over the targets the screen lists at the
// moment of the tap, so their texts and keys are current.
Rectangle {
    id: button
    // A function returning [{key, title, body, circular}].
    property var targets: function() { return [] }
    property real size: 34
    signal tourShown(var layer)

    width: size
    height: size
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: hover.hovered ? Theme.colors.lineSoft : "transparent"
    border.width: 1
    border.color: Theme.colors.line

    VectorIcon {
        anchors.centerIn: parent
        width: 16
        height: 16
        source: "assets/vectors/icons/info.svg"
        color: Theme.colors.textDim
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler {
        onTapped: {
            const layer = CoachMarkOverlay.show(button, button.targets())
            if (layer)
                button.tourShown(layer)
        }
    }
}
