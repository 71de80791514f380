import QtQuick
import Quillane

// No geotagged photos in the space.
Column {
    objectName: "geoMapEmpty"
    spacing: 12
    VectorIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 40
        source: "assets/vectors/icons/map_pin.svg"
        color: Theme.colors.textFaint
    }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: L10n.current.geoMapEmpty
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
    }
}
