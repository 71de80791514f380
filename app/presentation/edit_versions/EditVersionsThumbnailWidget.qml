import QtQuick
import Quillane

// A version's thumbnail, cropped to fill and clipped to the corner radius, on the second surface; the
// image outline when it cannot load.
Rectangle {
    id: root
    property string url
    property real radiusValue: Theme.radius.media
    implicitWidth: 64
    implicitHeight: 64
    radius: radiusValue
    color: Theme.colors.surface2

    RoundedClip {
        objectName: "editVersionsThumbnailClip"
        anchors.fill: parent
        radius: root.radiusValue

        CacheWidget {
            anchors.fill: parent
            url: root.url
            maxRetries: 2
            fit: Image.PreserveAspectCrop
            placeholder: Component { Item { LoadIndicateWidget { anchors.centerIn: parent; size: Math.min(24, parent.height / 2) } } }
            errorWidget: Component {
                Item {
                    objectName: "editVersionsThumbnailFailed"
                    VectorIcon {
                        anchors.centerIn: parent
                        width: root.height * 0.4
                        height: root.height * 0.4
                        source: "assets/vectors/icons/image_outline.svg"
                        color: Theme.colors.textFaint
                    }
                }
            }
        }
    }
}
