import QtQuick
import Quillane

// A year (or "No date"): the title in gold at the left, "<count> FILES" at the right on its baseline,
// and a divider under them.
Item {
    id: root
    property string title
    property real count: 0
    implicitHeight: 64

    AppText {
        id: yearTitle
        objectName: "yearHeaderTitle"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: yearCount.left
        anchors.rightMargin: 12
        anchors.bottom: divider.top
        anchors.bottomMargin: 8
        rawText: root.title
        textStyle: Theme.styles.h2
        color: Theme.colors.gold
    }
    AppText {
        id: yearCount
        objectName: "yearHeaderCount"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.baseline: yearTitle.baseline
        rawText: Number(root.count).toFixed(0) + " " + L10n.current.files
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textFaint
    }
    Rectangle {
        id: divider
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        height: 1
        color: Theme.colors.line
    }
}
