import QtQuick
import Quillane

// One face as the faces grid and the cover picker show it: the face cut out of its picture (padding
// 1.8), a plain fill while it loads, the face icon without a picture or after a failure.
Item {
    id: root
    // A faceEntity value.
    property var face
    readonly property string url: face ? face.thumbUrl : ""
    objectName: "personFaceCrop"

    Component {
        id: placeholder
        Rectangle {
            color: Theme.colors.surface
            VectorIcon {
                anchors.centerIn: parent
                width: Math.min(parent.width, parent.height) * 0.4
                height: width
                source: "assets/vectors/icons/face.svg"
                color: Theme.colors.textFaint
            }
        }
    }
    Loader {
        anchors.fill: parent
        active: root.url === ""
        sourceComponent: placeholder
    }
    CacheWidget {
        anchors.fill: parent
        visible: root.url !== ""
        url: root.url
        maxRetries: 2
        retryInterval: 3000
        placeholder: Component { Rectangle { color: Theme.colors.surface2 } }
        errorWidget: placeholder
        imageBuilder: Component {
            FaceBboxImageWidget {
                faceBox: root.face ? root.face.bbox : null
                padding: 1.8
            }
        }
    }
}
