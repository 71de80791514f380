import QtQuick
import Quillane

// Four corner brackets over the windowed picture: 1.2 px gold lines at 35 %, square caps, 18 px in
// from the edges, arms of 28. It takes no pointer events.
// Drawn as thin rectangles rather than a canvas of the picture's size: a canvas would be a texture as
// large as the picture, blended over it on every frame.
Item {
    id: root
    objectName: "viewerBrackets"
    property color color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.35)
    readonly property real inset: 18
    readonly property real arm: 28
    readonly property real line: 1.2
    enabled: false

    // The top-left bracket, mirrored into the other corners: the arm along the top edge with both
    // square caps, and the arm down the side from below it, so that the two never overlap.
    Repeater {
        model: 4
        Item {
            id: corner
            required property int index
            readonly property bool mirrorX: index % 2 === 1
            readonly property bool mirrorY: index >= 2
            x: mirrorX ? root.width - root.inset : root.inset
            y: mirrorY ? root.height - root.inset : root.inset
            transform: Scale { xScale: corner.mirrorX ? -1 : 1; yScale: corner.mirrorY ? -1 : 1 }
            Rectangle {
                x: -root.line / 2
                y: -root.line / 2
                width: root.arm + root.line
                height: root.line
                color: root.color
                antialiasing: true
            }
            Rectangle {
                x: -root.line / 2
                y: root.line / 2
                width: root.line
                height: root.arm
                color: root.color
                antialiasing: true
            }
        }
    }
}
