import QtQuick
import Quillane

// The narrow page's selection bar: the number chosen, then their size and (with videos) the video count.
Rectangle {
    property string selectedLine
    property string detailLine
    objectName: "localSelectionBar"
    implicitHeight: 58
    color: Theme.colors.background
    Rectangle { width: parent.width; height: 1; color: Theme.colors.line }
    Column {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        AppText { objectName: "selectionBarCount"; textStyle: Theme.styles.statUnit; rawText: selectedLine }
        AppText { objectName: "selectionBarDetail"; textStyle: Theme.styles.code; color: Theme.colors.textDim; rawText: detailLine }
    }
}
