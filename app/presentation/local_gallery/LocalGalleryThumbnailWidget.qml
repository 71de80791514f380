import QtQuick
import QtQuick.Shapes
import Quillane

// A file's thumbnail from the shared cache over its diagonal placeholder gradient: the loading mark while
// it loads, a red error mark when it cannot be made, else the picture cropped to the box.
Item {
    id: thumb
    property string path
    property int toneIndex: 0
    property int displaySize: 200
    readonly property alias status: state.status
    readonly property real markSize: Math.max(16, Math.min(50, Math.min(width, height) / 2))
    clip: true

    LocalGalleryThumbnailState {
        id: state
        path: thumb.path
    }

    Shape {
        id: backdrop
        anchors.fill: parent
        readonly property var stops: Theme.placeholderGradient(thumb.toneIndex)
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: thumb.width; y2: thumb.height
                GradientStop { position: 0; color: backdrop.stops[0] }
                GradientStop { position: 0.5; color: backdrop.stops[1] }
                GradientStop { position: 1; color: backdrop.stops[2] }
            }
            PathLine { x: thumb.width; y: 0 }
            PathLine { x: thumb.width; y: thumb.height }
            PathLine { x: 0; y: thumb.height }
            PathLine { x: 0; y: 0 }
        }
    }
    LocalEncodedImage {
        objectName: "thumbnailImage"
        anchors.fill: parent
        cover: true
        decodeSize: thumb.displaySize
        bytes: state.bytes
        visible: state.status === LocalGalleryThumbnailState.Loaded
    }
    LoadIndicateWidget {
        anchors.centerIn: parent
        size: thumb.markSize
        visible: state.status === LocalGalleryThumbnailState.Loading
    }
    AppIcon {
        objectName: "thumbnailError"
        anchors.centerIn: parent
        name: "error_outline"
        size: thumb.markSize
        color: Theme.errorColor
        visible: state.status === LocalGalleryThumbnailState.Error
    }
}
