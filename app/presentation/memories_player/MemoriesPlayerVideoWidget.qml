import QtQuick
import Quillane

// One video of the slideshow, muted, from the first of its sources that opens, for at most its cap.
// Shows the loading mark until a source opened; reports the end once.
Item {
    id: root
    property var file: ({})
    property real capMs: 5000
    property bool paused: false
    signal ended()

    MemoriesPlayerVideoSource {
        id: source
        paused: root.paused
        onEnded: root.ended()
    }
    Component.onCompleted: source.start([root.file.clipUrl || "", root.file.hlsUrl || "", root.file.fileUrl || ""],
                                        root.capMs)
    Component.onDestruction: source.release()

    AppVideoView {
        objectName: "memoriesVideoSurface"
        anchors.centerIn: parent
        visible: source.opened
        controller: source.controller
        width: Math.min(parent.width, parent.height * source.aspectRatio)
        height: width / source.aspectRatio
    }
    LoadIndicateWidget {
        objectName: "memoriesVideoLoading"
        anchors.centerIn: parent
        size: 50
        visible: !source.opened
    }
}
