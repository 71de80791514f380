import QtQuick
import Quillane

// One photo of the slideshow: a slow 4 s zoom (even items grow, odd ones shrink) over three layers:
// the thumbnail blurred and darkened as a backdrop, the thumbnail, then the full image. Reports once,
// after the frame that first drew the decoded thumbnail (or after it gave up), that the photo is on
// screen.
Item {
    id: root
    property var file: ({})
    property int index: 0
    property bool current: true
    signal shown()

    property bool reported: false
    // The middle layer showed its picture or gave up on it: once its frame is on screen, the photo
    // counts as shown.
    function reportAfterFrame() {
        if (reported)
            return
        reported = true
        frame.wait()
    }
    MemoriesPlayerFrameProbe {
        id: frame
        onDrawn: if (root.current) root.shown()
    }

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
        imageBuilder: Component { MemoriesPlayerBackdrop { } }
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
        onPictureShownChanged: if (pictureShown) root.reportAfterFrame()
        onStatusChanged: if (status === CacheWidgetLoader.Error) root.reportAfterFrame()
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
