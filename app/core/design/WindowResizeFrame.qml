import QtQuick
import Quillane

// Edge and corner grips of a frameless window; a press starts a system resize on that edge.
Item {
    id: root
    anchors.fill: parent
    property real grip: 6
    property WindowControls controls: WindowControls {}
    z: 10000

    Repeater {
        // edges: Qt.TopEdge 1, LeftEdge 2, RightEdge 4, BottomEdge 8
        model: [
            { e: 1, x: 1, y: 0, w: -2, h: 0, c: Qt.SizeVerCursor }, { e: 8, x: 1, y: 2, w: -2, h: 0, c: Qt.SizeVerCursor },
            { e: 2, x: 0, y: 1, w: 0, h: -2, c: Qt.SizeHorCursor }, { e: 4, x: 2, y: 1, w: 0, h: -2, c: Qt.SizeHorCursor },
            { e: 3, x: 0, y: 0, w: 0, h: 0, c: Qt.SizeFDiagCursor }, { e: 12, x: 2, y: 2, w: 0, h: 0, c: Qt.SizeFDiagCursor },
            { e: 5, x: 2, y: 0, w: 0, h: 0, c: Qt.SizeBDiagCursor }, { e: 10, x: 0, y: 2, w: 0, h: 0, c: Qt.SizeBDiagCursor }
        ]
        Item {
            required property var modelData
            // x/y: 0 start, 1 after the corner grip, 2 the far edge; w/h: 0 one grip, -2 the length between corners
            x: modelData.x === 0 ? 0 : modelData.x === 1 ? root.grip : root.width - root.grip
            y: modelData.y === 0 ? 0 : modelData.y === 1 ? root.grip : root.height - root.grip
            width: modelData.w === 0 ? root.grip : root.width - 2 * root.grip
            height: modelData.h === 0 ? root.grip : root.height - 2 * root.grip
            MouseArea {
                anchors.fill: parent
                cursorShape: modelData.c
                onPressed: root.controls.startResize(modelData.e)
            }
        }
    }
}
