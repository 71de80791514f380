import QtQuick
import Quillane

// The page background of the theme behind its content: the palette's background, and the theme's
// discs when it has any.
Item {
    id: root
    default property alias content: holder.data
    // The window size decides how large the discs may get.
    property size screenSize: Qt.size(width, height)

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }
    Item {
        anchors.fill: parent
        clip: true
        visible: Theme.blobs.length > 0
        Repeater {
            model: Theme.blobs
            Rectangle {
                readonly property real d: Math.min(modelData.diameter,
                                                   0.55 * Math.min(root.screenSize.width, root.screenSize.height))
                objectName: "blob"
                width: d
                height: d
                radius: d / 2
                color: modelData.color
                x: (root.width - d) / 2 * (1 + modelData.x)
                y: (root.height - d) / 2 * (1 + modelData.y)
            }
        }
    }
    Item { id: holder; anchors.fill: parent }
}
