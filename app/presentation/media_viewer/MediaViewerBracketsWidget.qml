import QtQuick
import Quillane

// Four corner brackets over the windowed picture: 1.2 px gold lines at 35 %, square caps, 18 px in
// from the edges, arms of 28. It takes no pointer events.
Canvas {
    id: canvas
    objectName: "viewerBrackets"
    property color color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.35)
    readonly property real inset: 18
    readonly property real arm: 28
    enabled: false
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = canvas.color
        ctx.lineWidth = 1.2
        ctx.lineCap = "square"
        const w = width, h = height, i = inset, e = inset + arm
        const lines = [
            [i, e, i, i], [i, i, e, i],
            [w - e, i, w - i, i], [w - i, i, w - i, e],
            [i, h - e, i, h - i], [i, h - i, e, h - i],
            [w - e, h - i, w - i, h - i], [w - i, h - e, w - i, h - i]
        ]
        ctx.beginPath()
        for (const l of lines) {
            ctx.moveTo(l[0], l[1])
            ctx.lineTo(l[2], l[3])
        }
        ctx.stroke()
    }
}
