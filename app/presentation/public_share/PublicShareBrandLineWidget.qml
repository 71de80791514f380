import QtQuick
import Quillane

// The mini mark and the product's name in capitals, with " · " and the eyebrow when one is given;
// cut with an ellipsis when the line is narrower than its text.
Item {
    id: root
    property string eyebrow: ""
    implicitWidth: mark.width + 8 + label.implicitWidth
    implicitHeight: Math.max(mark.height, label.implicitHeight)

    VectorIcon {
        id: mark
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: Theme.dark ? "assets/vectors/brand/mini_mark_dark.svg" : "assets/vectors/brand/mini_mark_light.svg"
    }
    AppText {
        id: label
        objectName: "publicShareBrandLine"
        anchors.left: mark.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        rawText: L10n.current.publicShareBrand + (root.eyebrow !== "" ? " · " + root.eyebrow : "")
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
        maximumLineCount: 1
    }
}
