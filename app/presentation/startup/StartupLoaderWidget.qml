import QtQuick
import Quillane

// Three dots; one 1.5 s cycle moves the larger gold dot from the first to the last.
Row {
    id: root
    // 0..1 within the current cycle.
    property real progress: 0
    readonly property int activeDot: Math.max(0, Math.min(2, Math.floor(3 * progress)))

    NumberAnimation on progress {
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        running: root.visible
    }

    Repeater {
        model: 3
        Item {
            required property int index
            readonly property bool active: index === root.activeDot
            width: 7 + 8
            height: 7
            Rectangle {
                objectName: "startupDot" + index
                anchors.centerIn: parent
                width: active ? 7 : 5
                height: width
                radius: width / 2
                color: active ? Theme.colors.gold : Theme.colors.textFaint
                Behavior on width { NumberAnimation { duration: 120 } }
                Behavior on color { ColorAnimation { duration: 120 } }
            }
        }
    }
}
