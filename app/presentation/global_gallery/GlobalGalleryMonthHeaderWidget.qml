import QtQuick
import Quillane

// A month: its name, then "· <count> FILES" on the same baseline.
Item {
    id: root
    property string title
    property real count: 0
    implicitHeight: 44

    AppText {
        id: monthTitle
        objectName: "monthHeaderTitle"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        rawText: root.title
        textStyle: Theme.styles.h3
        color: Theme.colors.text
    }
    AppText {
        objectName: "monthHeaderCount"
        anchors.left: monthTitle.right
        anchors.leftMargin: 6
        anchors.baseline: monthTitle.baseline
        rawText: "· " + Number(root.count).toFixed(0) + " " + L10n.current.files
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
}
