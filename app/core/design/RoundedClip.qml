import QtQuick
import Qt5Compat.GraphicalEffects
import Quillane

// Its content clipped to a rounded rectangle of the given radius (an item's clip cuts square corners).
Item {
    id: root
    property real radius: 0
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
        clip: true
        layer.enabled: root.radius > 0 && width > 0 && height > 0
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: holder.width
                height: holder.height
                radius: Theme.clampRadius(root.radius, holder.width, holder.height)
            }
        }
    }
}
