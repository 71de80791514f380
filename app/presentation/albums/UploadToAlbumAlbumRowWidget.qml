import QtQuick
import Quillane

// One album: radio mark, 44 px cover seeded with the album id, name on one line.
Item {
    id: row
    property var album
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
    AlbumsCoverWidget {
        id: cover
        anchors.left: radio.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        edge: 44
        coverUrls: row.album ? row.album.coverThumbUrls : []
        seed: row.album ? row.album.id : 0
    }
    AppText {
        anchors.left: cover.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        rawText: row.album ? row.album.name : ""
        textStyle: Theme.styles.bodyMedium
        maximumLineCount: 1
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.tapped() }
}
