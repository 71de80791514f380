import QtQuick
import Qt5Compat.GraphicalEffects
import Quillane

// A rounded box filled with a vertical gradient ([[color, position], …]) and an optional shadow.
Item {
    id: box
    property var stops: Theme.primaryButtonStops
    property real radius: 0
    property var shadow: null // {color, dx, dy, blur}
    property color borderColor: "transparent"

    DropShadow {
        anchors.fill: fill
        visible: box.shadow !== null
        source: fill
        horizontalOffset: box.shadow ? box.shadow.dx : 0
        verticalOffset: box.shadow ? box.shadow.dy : 0
        radius: box.shadow ? box.shadow.blur : 0
        samples: 29
        color: box.shadow ? box.shadow.color : "transparent"
        transparentBorder: true
    }
    Rectangle {
        id: fill
        anchors.fill: parent
        radius: Theme.clampRadius(box.radius, width, height)
        border.color: box.borderColor
        border.width: box.borderColor.a > 0 ? 1 : 0
        gradient: Gradient {
            id: grad
        }
        Component.onCompleted: box.rebuild()
    }
    onStopsChanged: rebuild()
    function rebuild() {
        var list = []
        for (var i = 0; i < stops.length; ++i)
            list.push(stopComponent.createObject(grad, { color: stops[i][0], position: stops[i][1] }))
        grad.stops = list
    }
    Component { id: stopComponent; GradientStop {} }
}
