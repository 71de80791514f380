import QtQuick
import Quillane

// The album the media come from, as a boxed line: folder icon and "From album: …".
Rectangle {
    id: line
    property string albumName
    implicitHeight: 36
    radius: 8
    color: Theme.colors.surface2
    border.width: 1
    border.color: Theme.colors.lineSoft
    VectorIcon {
        id: folder
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: "assets/vectors/icons/folder.svg"
        color: Theme.colors.textDim
    }
    AppText {
        anchors.left: folder.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        rawText: L10n.current.moveMediaSourceLabel(line.albumName)
        textStyle: Theme.styles.caption
        color: Theme.colors.textDim
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
