import QtQuick
import Quillane

// Four L-shaped brackets 6 outside the corners of its content, not clipped.
Item {
    id: root
    default property alias content: holder.data
    property color color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 140 / 255)
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item { id: holder; anchors.fill: parent }

    Repeater {
        model: 4
        Canvas {
            // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
            readonly property bool isRight: index % 2 === 1
            readonly property bool isBottom: index >= 2
            width: 14
            height: 14
            x: isRight ? root.width + 6 - 14 : -6
            y: isBottom ? root.height + 6 - 14 : -6
            property color strokeColor: root.color
            onStrokeColorChanged: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = strokeColor
                ctx.lineWidth = 1
                ctx.lineCap = "square"
                var cx = isRight ? 13.5 : 0.5
                var cy = isBottom ? 13.5 : 0.5
                ctx.beginPath()
                ctx.moveTo(isRight ? 0.5 : 13.5, cy)
                ctx.lineTo(cx, cy)
                ctx.lineTo(cx, isBottom ? 0.5 : 13.5)
                ctx.stroke()
            }
        }
    }
}
