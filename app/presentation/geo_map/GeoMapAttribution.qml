import QtQuick
import Quillane

// The tiles' attribution, over the whole map view at its bottom right. Takes no input.
AppText {
    objectName: "geoMapAttribution"
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.rightMargin: 8
    anchors.bottomMargin: 4
    rawText: "© OpenStreetMap"
    textStyle: Theme.styleWith(Theme.styles.code, { size: 8 })
    color: Theme.colors.textFaint
    enabled: false
}
