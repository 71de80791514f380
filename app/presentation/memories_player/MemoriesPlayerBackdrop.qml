import QtQuick
import Qt5Compat.GraphicalEffects

// A photo's backdrop: its picture filling the item (cropped), blurred with a Gaussian of `deviation`
// pixels at the item's size and darkened, made once into one texture that every frame of the zoom
// and the transitions draws as it is. It is made at 1/`reduction` of the item's size and drawn that
// much larger: blurred this strongly the two cannot be told apart, and the blur costs a sixteenth.
Item {
    id: root
    property url file
    property real deviation: 32
    property int reduction: 4

    Item {
        id: reduced
        objectName: "memoriesBackdropLayer"
        width: Math.max(1, Math.ceil(root.width / root.reduction))
        height: Math.max(1, Math.ceil(root.height / root.reduction))
        transform: Scale { xScale: root.width / reduced.width; yScale: root.height / reduced.height }
        layer.enabled: true
        layer.smooth: true

        Image {
            id: picture
            anchors.fill: parent
            source: root.file
            sourceSize: Qt.size(reduced.width, reduced.height)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: false
        }
        GaussianBlur {
            objectName: "memoriesBackdropBlur"
            anchors.fill: parent
            source: picture
            // In the reduced item's pixels; three deviations each side leave out less than one step
            // of colour.
            deviation: root.deviation / root.reduction
            radius: Math.ceil(3 * deviation)
            samples: 2 * radius + 1
        }
        Rectangle {
            anchors.fill: parent
            color: "#8C000000"
        }
    }
}
