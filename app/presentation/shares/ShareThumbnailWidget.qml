import QtQuick
import Qt5Compat.GraphicalEffects
import Quillane

// The square cover of a link or a link target: the image through the file cache (no retries) over
// the first placeholder gradient, an image icon without a cover or when it fails.
Item {
    id: thumb
    property string url: ""
    property real size: 48
    objectName: "shareThumbnail"
    width: size
    height: size

    readonly property var tones: Theme.placeholderGradient(0)
    readonly property bool failed: url === "" || cover.status === CacheWidgetLoader.Error

    Item {
        id: face
        anchors.fill: parent
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: face.width; height: face.height; radius: Theme.radius.media }
        }
        // Top left to bottom right.
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 1.42
            height: parent.height * 1.42
            rotation: -45
            gradient: Gradient {
                GradientStop { position: 0; color: thumb.tones[0] }
                GradientStop { position: 0.5; color: thumb.tones[1] }
                GradientStop { position: 1; color: thumb.tones[2] }
            }
        }
        CacheWidget {
            id: cover
            objectName: "shareThumbnailImage"
            anchors.fill: parent
            visible: thumb.url !== ""
            url: thumb.url
            fit: Image.PreserveAspectCrop
            maxRetries: 0
            errorWidget: Component { Item { } }
        }
    }
    VectorIcon {
        objectName: "shareThumbnailIcon"
        anchors.centerIn: parent
        width: Math.round(thumb.size * 0.42)
        height: width
        visible: thumb.failed
        source: "assets/vectors/icons/image.svg"
        color: Qt.rgba(1, 1, 1, 0.7)
    }
}
