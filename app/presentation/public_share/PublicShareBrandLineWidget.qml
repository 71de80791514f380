import QtQuick
import Quillane

// The mini mark and the product's name in capitals, with " · " and the eyebrow when one is given.
Row {
    id: root
    property string eyebrow: ""
    spacing: 8

    VectorIcon {
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: Theme.dark ? "assets/vectors/brand/mini_mark_dark.svg" : "assets/vectors/brand/mini_mark_light.svg"
    }
    AppText {
        objectName: "publicShareBrandLine"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, Math.max(0, root.width - 22))
        rawText: L10n.current.publicShareBrand + (root.eyebrow !== "" ? " · " + root.eyebrow : "")
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
        maximumLineCount: 1
    }
}
