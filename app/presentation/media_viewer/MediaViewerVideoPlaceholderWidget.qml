import QtQuick
import Quillane

// A video until the player comes: its thumbnail, fitted, with the play mark.
Item {
    id: root
    property var file: ({})
    CacheWidget {
        anchors.fill: parent
        url: root.file.thumbUrl || ""
        fit: Image.PreserveAspectFit
        mediaId: root.file.id || 0
        errorWidget: Component {
            Item { AppIcon { anchors.centerIn: parent; name: "image_not_supported"; size: 48; color: Theme.colors.textFaint } }
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 64
        height: 64
        radius: 32
        color: Qt.rgba(0, 0, 0, 0.55)
        VectorIcon {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 2
            width: 26
            height: 26
            source: "assets/vectors/icons/play.svg"
            color: "white"
        }
    }
}
