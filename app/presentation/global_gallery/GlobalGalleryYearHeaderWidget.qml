import QtQuick
import Quillane

// A year (or "No date") with its count.
Item {
    property string title
    property real count: 0
    implicitHeight: 64
    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        spacing: 10
        AppText { rawText: parent.parent.title; textStyle: Theme.styles.h1; color: Theme.colors.text }
        AppText {
            anchors.baseline: parent.children[0].baseline
            rawText: Number(parent.parent.count).toFixed(0)
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textFaint
        }
    }
}
