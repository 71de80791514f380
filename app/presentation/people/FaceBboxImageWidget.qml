import QtQuick
import QtQuick.Window
import Quillane

// A face cut out of its picture: the square around the face box, widened by `padding`, covering the
// view. Without a box (or when the file cannot be read) the whole picture covers the view; while the
// picture's size is not known yet the view stays empty. `file` is the local file (CacheWidget hands
// it in).
Item {
    id: root
    property url file
    // A faceBbox value, or null for none.
    property var faceBox: null
    property real padding: 2.0
    readonly property alias crop: state
    objectName: "faceBboxImage"

    FaceBboxImageState {
        id: state
        file: root.file
        box: root.faceBox
        padding: root.padding
        viewWidth: root.width
        viewHeight: root.height
        devicePixelRatio: Screen.devicePixelRatio
    }
    Image {
        objectName: "faceBboxPicture"
        anchors.fill: parent
        visible: state.mode !== FaceBboxImageState.Empty
        source: state.mode === FaceBboxImageState.Empty ? "" : root.file
        sourceClipRect: state.clipRect
        sourceSize: state.decodeSize
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
    }
}
