import QtQuick
import Quillane

// A month with its count.
Item {
    property string title
    property real count: 0
    implicitHeight: 44
    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 8
        AppText { rawText: parent.parent.title; upperCase: true; textStyle: Theme.styles.h3; color: Theme.colors.textDim }
        AppText {
            anchors.verticalCenter: parent.children[0].verticalCenter
            rawText: Number(parent.parent.count).toFixed(0)
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textFaint
        }
    }
}
