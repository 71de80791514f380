import QtQuick
import QtQuick.Layouts
import Quillane

// Buttons two per row (a lone last one keeps the left half), then an optional last button centred.
ColumnLayout {
    id: root
    property list<Item> buttons
    property Item lastButton: null
    spacing: 12
    visible: buttons.length > 0 || lastButton !== null

    Repeater {
        model: Math.ceil(root.buttons.length / 2)
        Item {
            id: rowItem
            required property int index
            Layout.fillWidth: true
            implicitHeight: 40
            readonly property real half: (width - 12) / 2
            Component.onCompleted: {
                for (var k = 0; k < 2; ++k) {
                    var b = root.buttons[index * 2 + k]
                    if (!b) continue
                    b.parent = rowItem
                    b.x = Qt.binding(function(kk) { return function() { return kk * (rowItem.half + 12) } }(k))
                    b.width = Qt.binding(function() { return rowItem.half })
                    b.height = 40
                }
            }
        }
    }
    Item {
        id: lastHolder
        visible: root.lastButton !== null
        Layout.fillWidth: true
        Layout.topMargin: 0
        implicitHeight: root.lastButton ? root.lastButton.implicitHeight : 0
        Component.onCompleted: if (root.lastButton) {
            root.lastButton.parent = lastHolder
            root.lastButton.anchors.horizontalCenter = lastHolder.horizontalCenter
        }
    }
}
