import QtQuick
import Quillane

// A choice without an album of its own ("No album", the family's shared album): radio, title, hint.
Item {
    id: row
    property string title
    property string hint
    property bool selected: false
    signal tapped()

    implicitHeight: 56
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: hover.hovered ? Theme.colors.surface2 : "transparent"
    }
    UploadToAlbumRadioWidget {
        id: radio
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        selected: row.selected
    }
    Column {
        anchors.left: radio.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText { width: parent.width; rawText: row.title; textStyle: Theme.styles.bodyMedium; maximumLineCount: 1 }
        AppText { width: parent.width; rawText: row.hint; textStyle: Theme.styles.caption; color: Theme.colors.textDim; maximumLineCount: 1 }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.tapped() }
}
