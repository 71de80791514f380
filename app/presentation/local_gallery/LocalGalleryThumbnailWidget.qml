import QtQuick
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
    // Only the turned placeholder reaches past the box: a clipped tile is drawn apart from the others.
    clip: tint.visible

    LocalGalleryThumbnailState {
        id: state
        path: thumb.path
    }

    // The diagonal placeholder: a vertical gradient turned to run from the top-left to the bottom-right
    // corner, large enough to cover the box (a plain rectangle is far cheaper than a path per tile).
    Rectangle {
        id: tint
        visible: !(picture.visible && picture.ready)
        readonly property var stops: Theme.placeholderGradient(thumb.toneIndex)
        readonly property real side: Math.sqrt(thumb.width * thumb.width + thumb.height * thumb.height)
        width: side
        height: side
        x: (thumb.width - side) / 2
        y: (thumb.height - side) / 2
        rotation: -45
        gradient: Gradient {
            GradientStop { position: 0; color: tint.stops[0] }
            GradientStop { position: 0.5; color: tint.stops[1] }
            GradientStop { position: 1; color: tint.stops[2] }
        }
    }
    LocalEncodedImage {
        id: picture
        objectName: "thumbnailImage"
        anchors.fill: parent
        cover: true
        decodeSize: thumb.displaySize
        bytes: state.bytes
        visible: state.status === LocalGalleryThumbnailState.Loaded
    }
    // Made once for the life of the view (a grid's tiles are reused for other paths): shown and hidden.
    LoadIndicateWidget {
        anchors.centerIn: parent
        visible: state.status === LocalGalleryThumbnailState.Loading
        size: thumb.markSize
    }
    AppIcon {
        objectName: "thumbnailError"
        anchors.centerIn: parent
        visible: state.status === LocalGalleryThumbnailState.Error
        name: "error_outline"
        size: thumb.markSize
        color: Theme.errorColor
    }
}
