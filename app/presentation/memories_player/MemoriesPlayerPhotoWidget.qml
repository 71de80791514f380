import QtQuick
import Qt5Compat.GraphicalEffects
import Quillane

// One photo of the slideshow: a slow 4 s zoom (even items grow, odd ones shrink) over three layers:
// the thumbnail blurred and darkened as a backdrop, the thumbnail, then the full image. Reports once,
// after the frame in which the thumbnail showed or gave up, that the photo is on screen.
Item {
    id: root
    property var file: ({})
    property int index: 0
    property bool current: true
    signal shown()

    property bool reported: false
    function reportAfterFrame() {
        if (reported)
            return
        reported = true
        frameWait.start()
    }
    // One frame later the middle layer is on screen.
    Timer { id: frameWait; interval: 16; onTriggered: if (root.current) root.shown() }

    scale: index % 2 === 0 ? 1 : 1.06
    NumberAnimation on scale {
        running: true
        from: root.index % 2 === 0 ? 1 : 1.06
        to: root.index % 2 === 0 ? 1.06 : 1
        duration: 4000
        easing.type: Easing.InOutQuad
    }

    Component { id: nothing; Item { } }

    CacheWidget {
        id: backdrop
        anchors.fill: parent
        url: root.file.thumbUrl || ""
        errorWidget: nothing
        imageBuilder: Component {
            // Blurred and darkened once into one layer: every frame of the zoom and the transitions
            // draws a single texture, not the blur and a veil over it.
            Item {
                property url file
                layer.enabled: true
                // Blurred this much, a quarter of the size looks the same and is far cheaper to draw.
                layer.textureSize: Qt.size(Math.max(1, Math.ceil(width / 4)), Math.max(1, Math.ceil(height / 4)))
                layer.smooth: true
                Image {
                    id: backdropImage
                    anchors.fill: parent
                    source: parent.file
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    visible: false
                }
                GaussianBlur {
                    anchors.fill: parent
                    source: backdropImage
                    radius: 32
                    samples: 65
                }
                Rectangle { anchors.fill: parent; color: "#8C000000" }
            }
        }
    }
    CacheWidget {
        id: thumb
        objectName: "memoriesPhotoThumb"
        anchors.fill: parent
        // Once the full image covers it, it is not drawn any more.
        visible: !full.pictureShown
        url: root.file.thumbUrl || ""
        fit: Image.PreserveAspectFit
        errorWidget: nothing
        onStatusChanged: if (status !== CacheWidgetLoader.Loading) root.reportAfterFrame()
        Component.onCompleted: if (url.length === 0) root.reportAfterFrame()
    }
    CacheWidget {
        id: full
        anchors.fill: parent
        url: root.file.fileUrl || ""
        fit: Image.PreserveAspectFit
        errorWidget: nothing
    }
}
