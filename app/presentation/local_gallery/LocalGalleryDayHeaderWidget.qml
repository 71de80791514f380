import QtQuick
import Quillane

// The day above its files: the date and the number of files.
Item {
    property string label
    property string countText
    implicitHeight: 44
    Row {
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 12
        AppText {
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.text
            rawText: label
        }
        AppText {
            textStyle: Theme.styles.mini
            color: Theme.colors.textFaint
            rawText: countText
        }
    }
}
