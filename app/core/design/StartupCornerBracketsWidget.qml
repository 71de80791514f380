import QtQuick
import Quillane

// The start screen's corner marks: two 28 px arms meeting 20 px in from both edges in each corner.
Canvas {
    id: root
    property color color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 77 / 255)
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = color
        ctx.lineWidth = 1
        ctx.lineCap = "square"
        var corners = [[20.5, 20.5, 1, 1], [width - 20.5, 20.5, -1, 1], [20.5, height - 20.5, 1, -1],
                       [width - 20.5, height - 20.5, -1, -1]]
        for (var i = 0; i < 4; ++i) {
            var c = corners[i]
            ctx.beginPath()
            ctx.moveTo(c[0] + 28 * c[2], c[1])
            ctx.lineTo(c[0], c[1])
            ctx.lineTo(c[0], c[1] + 28 * c[3])
            ctx.stroke()
        }
    }
}
