import QtQuick
import Quillane

// The day above its files: the day's label on the left, the number of files on the right.
Item {
    property string label
    property string countText
    implicitHeight: 40
    AppText {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
        upperCase: true
        rawText: label
    }
    AppText {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textFaint
        upperCase: true
        rawText: countText
    }
}
