import QtQuick
import QtQuick.Shapes

// A dashed line along a rounded rectangle, drawn inside the item's bounds: dashes and gaps in
// pixels, whatever the line's width. The new-album tile, the create-memory tile and the add-music tile
// draw their frame with it.
Shape {
    id: outline
    property color color: Theme.colors.gold
    property real lineWidth: 1
    property real radius: Theme.radius.media
    property real dash: 6
    property real gap: 4

    readonly property real inset: lineWidth / 2
    readonly property real r: Math.max(0, Math.min(radius, width / 2 - inset, height / 2 - inset))
    readonly property real rightEdge: width - inset
    readonly property real bottomEdge: height - inset

    ShapePath {
        strokeColor: outline.color
        strokeWidth: outline.lineWidth
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        // The pattern counts in line widths.
        dashPattern: [outline.dash / outline.lineWidth, outline.gap / outline.lineWidth]
        startX: outline.inset + outline.r; startY: outline.inset
        PathLine { x: outline.rightEdge - outline.r; y: outline.inset }
        PathArc { x: outline.rightEdge; y: outline.inset + outline.r; radiusX: outline.r; radiusY: outline.r }
        PathLine { x: outline.rightEdge; y: outline.bottomEdge - outline.r }
        PathArc { x: outline.rightEdge - outline.r; y: outline.bottomEdge; radiusX: outline.r; radiusY: outline.r }
        PathLine { x: outline.inset + outline.r; y: outline.bottomEdge }
        PathArc { x: outline.inset; y: outline.bottomEdge - outline.r; radiusX: outline.r; radiusY: outline.r }
        PathLine { x: outline.inset; y: outline.inset + outline.r }
        PathArc { x: outline.inset + outline.r; y: outline.inset; radiusX: outline.r; radiusY: outline.r }
    }
}
