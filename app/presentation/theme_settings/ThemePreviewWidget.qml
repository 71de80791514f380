import QtQuick
import Quillane

// A theme's palette in small, in fixed colours: a bar in the preview background with an accent pill
// (and, full size, an accent line), over the swatches as equal vertical bands. Full size is the
// picker's 96-high strip; compact the first-run card's 56-high one.
Item {
    id: preview
    property var colors: Theme.previews.system // {swatches, background, accent}
    property bool compact: false

    implicitHeight: compact ? 56 : 96
    clip: true

    Rectangle {
        id: bar
        width: parent.width
        height: preview.compact ? 14 : 22
        color: preview.colors.background
        Rectangle {
            id: pill
            x: preview.compact ? 6 : 12
            anchors.verticalCenter: parent.verticalCenter
            width: preview.compact ? 14 : 22
            height: preview.compact ? 3 : 4
            radius: 2
            color: preview.colors.accent
        }
        Rectangle {
            visible: !preview.compact
            anchors.left: pill.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            height: 3
            color: Qt.rgba(Qt.color(preview.colors.accent).r, Qt.color(preview.colors.accent).g,
                           Qt.color(preview.colors.accent).b, 40 / 255)
        }
    }
    Row {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        Repeater {
            model: preview.colors.swatches
            Rectangle {
                required property string modelData
                width: preview.width / preview.colors.swatches.length
                height: parent.height
                color: modelData
            }
        }
    }
}
