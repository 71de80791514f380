import QtQuick
import Quillane

// A 12 px touch strip whose lower 3 px show the track and the gold progress; a press or a horizontal
// drag seeks to that point.
Item {
    id: bar
    property real fraction: 0
    signal seekRequested(real x, real width)
    objectName: "viewerSeekBar"
    implicitHeight: 12

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 3
        color: Theme.colors.surface2
        Rectangle {
            objectName: "viewerSeekFill"
            height: parent.height
            width: parent.width * Math.max(0, Math.min(1, bar.fraction))
            color: Theme.colors.gold
        }
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => bar.seekRequested(mouse.x, width)
        onPositionChanged: mouse => { if (pressed) bar.seekRequested(mouse.x, width) }
    }
}
