import QtQuick
import Quillane

// Wraps one stage item in its entering transition, driven by the stage's progress (0 → 1 while it
// enters, 1 → 0 while it leaves): a fade with scale, turn or offset, or a mosaic of black tiles.
Item {
    id: root
    property int index: 0
    property real progress: 1
    property bool forward: true
    // Items at index 0 (and the empty stage) show without a transition.
    property bool animated: index > 0
    default property alias content: holder.data

    readonly property int effect: MemoriesTransitions.effectFor(index)
    readonly property int sweep: MemoriesTransitions.sweepOf(effect)
    readonly property var pose: animated && sweep < 0 ? MemoriesTransitions.pose(effect, progress, forward)
                                                      : ({ opacity: 1, scale: 1, rotation: 0, dx: 0, dy: 0 })

    Item {
        id: holder
        anchors.fill: parent
        opacity: root.pose.opacity
        scale: root.pose.scale
        rotation: root.pose.rotation
        transform: Translate { x: root.pose.dx * root.width; y: root.pose.dy * root.height }
    }

    // The tiles take no input; without an area there are none.
    Item {
        id: mosaic
        objectName: "memoriesMosaic"
        anchors.fill: parent
        visible: root.animated && root.sweep >= 0 && root.width > 0 && root.height > 0
        enabled: false
        Repeater {
            model: mosaic.visible ? 40 : 0
            Rectangle {
                readonly property int column: index % 5
                readonly property int row: Math.floor(index / 5)
                x: column * root.width / 5
                y: row * root.height / 8
                width: root.width / 5 + 0.5
                height: root.height / 8 + 0.5
                color: "black"
                opacity: MemoriesTransitions.tileOpacity(root.sweep, column, row, root.progress)
            }
        }
    }
}
