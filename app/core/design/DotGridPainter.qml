import QtQuick
import Quillane

// Dots of radius 0.7 every 22 px from (11, 11), wherever the centre lies inside the area.
Canvas {
    id: root
    property color color: Theme.colors.gold
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    // The dot centres for a size; shared with tests.
    function dotCentres(w, h) {
        var list = []
        for (var y = 11; y < h; y += 22)
            for (var x = 11; x < w; x += 22)
                list.push(Qt.point(x, y))
        return list
    }
    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        ctx.fillStyle = color
        var dots = dotCentres(width, height)
        for (var i = 0; i < dots.length; ++i) {
            ctx.beginPath()
            ctx.arc(dots[i].x, dots[i].y, 0.7, 0, 2 * Math.PI)
            ctx.fill()
        }
    }
}
