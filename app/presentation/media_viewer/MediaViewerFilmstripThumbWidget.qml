import QtQuick
import Quillane

// One 64 × 64 thumbnail of the filmstrip: a gold border on the file on screen, the play mark on a
// video. Thumbnails load once, without retries.
Rectangle {
    id: root
    property double fileId: 0
    property string thumbUrl: ""
    property bool isVideo: false
    property bool selected: false
    signal tapped()

    width: 64
    height: 64
    radius: Theme.radius.media
    color: Theme.colors.surface
    border.width: 2
    border.color: selected ? Theme.colors.gold : "transparent"
    Behavior on border.color { ColorAnimation { duration: 180 } }

    Item {
        anchors.fill: parent
        anchors.margins: 2
        clip: true
        CacheWidget {
            anchors.fill: parent
            url: root.thumbUrl
            mediaId: root.fileId
            fit: Image.PreserveAspectCrop
            maxRetries: 0
            errorWidget: Component {
                Item {
                    objectName: "filmstripThumbError"
                    AppIcon { anchors.centerIn: parent; name: "image_not_supported"; size: 16; color: Theme.colors.textFaint }
                }
            }
        }
        Loader {
            active: root.isVideo
            anchors.centerIn: parent
            sourceComponent: Rectangle {
                width: 22
                height: 22
                radius: 11
                color: Qt.rgba(0, 0, 0, 0.55)
                VectorIcon {
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    source: "assets/vectors/icons/play.svg"
                    color: "white"
                }
            }
        }
    }
    TapHandler { onTapped: root.tapped() }
}
