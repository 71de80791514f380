import QtQuick
import Quillane

// One album of a grid: a square cover, its display name and item count; in selection mode the
// selection circle, and a gold wash and frame when selected.
Item {
    id: card
    property var album
    property bool inFamily: false
    property bool selectionMode: false
    property bool selected: false
    property bool hasLongPress: true
    signal tapped()
    signal longPressed()
    objectName: "albumsGridCard"

    AlbumsCoverWidget {
        id: cover
        width: card.width
        height: card.width
        edge: card.width
        coverUrls: card.album ? card.album.coverThumbUrls : []
        seed: card.album ? card.album.id : 0
    }
    Rectangle {
        anchors.fill: cover
        visible: card.selectionMode && card.selected
        radius: Theme.radius.media
        color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.18)
        border.width: 2
        border.color: Theme.colors.gold
    }
    AlbumsSelectionCircleWidget {
        x: 6
        y: 6
        visible: card.selectionMode
        selected: card.selected
    }
    Column {
        anchors.top: cover.bottom
        anchors.topMargin: 8
        width: card.width
        spacing: 2
        AppText {
            width: parent.width
            rawText: card.album ? AlbumFormat.displayName(card.album, card.inFamily) : ""
            textStyle: Theme.styles.rowTitle
            color: Theme.colors.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppText {
            width: parent.width
            rawText: L10n.current.albumsItemsCount(card.album ? card.album.itemCount : 0)
            textStyle: Theme.styles.caption
            color: Theme.colors.textDim
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
        onPressAndHold: if (card.hasLongPress) card.longPressed()
    }
}
