import QtQuick
import Quillane

// Four corner brackets on its box: at each corner a 16 px horizontal and a 16 px vertical stroke,
// 1.2 px wide, with square ends.
Item {
    id: brackets
    property color color: Theme.colors.gold
    readonly property real arm: 16
    readonly property real stroke: 1.2

    Repeater {
        model: 4
        Item {
            readonly property bool atRight: index % 2 === 1
            readonly property bool atBottom: index >= 2
            x: atRight ? brackets.width - brackets.arm : 0
            y: atBottom ? brackets.height - brackets.arm : 0
            width: brackets.arm
            height: brackets.arm
            Rectangle {
                width: brackets.arm
                height: brackets.stroke
                y: parent.atBottom ? brackets.arm - height : 0
                color: brackets.color
            }
            Rectangle {
                width: brackets.stroke
                height: brackets.arm
                x: parent.atRight ? brackets.arm - width : 0
                color: brackets.color
            }
        }
    }
}
