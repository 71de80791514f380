import QtQuick
import Quillane

// The theme's card: surface with a line border, content clipped to the corner radius.
Rectangle {
    default property alias content: holder.data
    color: Theme.colors.surface
    radius: Theme.radius.control
    border.color: Theme.colors.line
    border.width: 1
    clip: true
    Item { id: holder; anchors.fill: parent }
}
