import QtQuick
import Quillane

// Opens the create-album sheet.
Item {
    id: row
    signal tapped()
    implicitHeight: 52
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: hover.hovered ? Theme.colors.surface2 : "transparent"
    }
    Rectangle {
        id: plus
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        radius: 13
        color: "transparent"
        border.color: Theme.colors.gold
        border.width: 1
        VectorIcon {
            anchors.centerIn: parent
            width: 14
            height: 14
            source: "assets/vectors/albums/plus.svg"
            color: Theme.colors.gold
        }
    }
    AppText {
        anchors.left: plus.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        rawText: L10n.current.uploadCreateNew
        textStyle: Theme.styles.bodyMedium
        color: Theme.colors.gold
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.tapped() }
}
