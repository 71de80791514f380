import QtQuick
import Quillane

// A file's picture at a small size over its placeholder tint; videos keep the tint.
Rectangle {
    id: thumb
    property string path
    property int toneIndex: 0
    property bool isVideo: false
    property int displaySize: 88
    readonly property var tints: ["#3A3F4B", "#4B3A3A", "#3A4B40", "#4B463A", "#3A444B", "#463A4B", "#4B3A45", "#3F4B3A"]
    color: tints[toneIndex % tints.length]
    clip: true
    Image {
        anchors.fill: parent
        visible: !thumb.isVideo
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: thumb.displaySize
        sourceSize.height: thumb.displaySize
        source: thumb.isVideo || !thumb.path ? "" : "file://" + thumb.path
    }
    AppIcon {
        anchors.centerIn: parent
        visible: thumb.isVideo
        name: "play_arrow"
        size: Math.min(24, thumb.width / 2)
        color: "white"
    }
}
