import QtQuick
import Qt5Compat.GraphicalEffects
import Quillane

// A place of one photo: its thumbnail, 48 × 48 in a gold frame; a plain box while it loads and a
// camera when it cannot be had.
Item {
    id: marker
    property string thumbUrl
    signal tapped()
    objectName: "geoMapSingleMarker"
    width: 48
    height: 48
    readonly property real cornerRadius: Theme.clampRadius(Theme.radius.media, width, height)

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        anchors.topMargin: -1
        anchors.bottomMargin: -5
        radius: marker.cornerRadius + 3
        color: Qt.rgba(0, 0, 0, 0.1)
    }
    Rectangle {
        id: frame
        anchors.fill: parent
        radius: marker.cornerRadius
        color: Theme.colors.gold
    }
    Item {
        id: picture
        anchors.fill: parent
        anchors.margins: 2
        // Large corners are cut by a mask; small ones are covered by the frame drawn over the picture
        // (cheaper: a mask is drawn again every frame).
        readonly property bool masked: marker.cornerRadius > 6
        layer.enabled: masked
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: picture.width
                height: picture.height
                radius: Math.max(0, marker.cornerRadius - 2)
            }
        }
        CacheWidget {
            objectName: "geoMapSingleThumb"
            anchors.fill: parent
            url: marker.thumbUrl
            fit: Image.PreserveAspectCrop
            maxRetries: 2
            retryInterval: 3000
            placeholder: Component {
                Rectangle { color: Theme.colors.surface2 }
            }
            errorWidget: Component {
                Rectangle {
                    color: Theme.colors.surface2
                    VectorIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        source: "assets/vectors/icons/camera.svg"
                        color: Theme.colors.textFaint
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: !picture.masked
        radius: marker.cornerRadius
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.gold
    }
    TapHandler { onTapped: marker.tapped() }
}
