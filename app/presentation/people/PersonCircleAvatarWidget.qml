import QtQuick
import Qt5Compat.GraphicalEffects
import Quillane

// A person's face in a circle with a thin border: the cover face cut out of its picture, a plain
// disc while it loads, and the face icon without a picture or once it failed for good.
Item {
    id: root
    property string url: ""
    property var faceBox: null
    property real diameter: 44
    // The border's colour (gold for a selected tile).
    property color borderColor: Theme.colors.line
    property real borderWidth: 1
    property color fillColor: Theme.colors.surface
    objectName: "personCircleAvatar"
    width: diameter
    height: diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.fillColor
    }
    Item {
        id: content
        anchors.fill: parent
        visible: root.url !== ""
        layer.enabled: visible
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: content.width; height: content.height; radius: width / 2 }
        }
        CacheWidget {
            anchors.fill: parent
            url: root.url
            maxRetries: 2
            retryInterval: 3000
            placeholder: Component { Rectangle { color: Theme.colors.surface2 } }
            errorWidget: faceIcon
            imageBuilder: Component {
                FaceBboxImageWidget {
                    faceBox: root.faceBox
                    padding: 2.0
                }
            }
        }
    }
    Loader {
        anchors.fill: parent
        active: root.url === ""
        sourceComponent: faceIcon
    }
    Component {
        id: faceIcon
        Item {
            VectorIcon {
                objectName: "personAvatarPlaceholder"
                anchors.centerIn: parent
                width: root.diameter * 0.4
                height: root.diameter * 0.4
                source: "assets/vectors/icons/face.svg"
                color: Theme.colors.textFaint
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: root.borderWidth
        border.color: root.borderColor
    }
}
