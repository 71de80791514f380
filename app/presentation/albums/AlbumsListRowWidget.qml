import QtQuick
import Quillane

// One album of the list: selection circle (in selection mode), 52 px cover, name, count ◆ size.
Rectangle {
    id: row
    property var album
    property bool inFamily: false
    property bool selectionMode: false
    property bool selected: false
    property bool hasLongPress: true
    signal tapped()
    signal longPressed()
    objectName: "albumsListRow"
    height: 72
    color: selectionMode && selected
           ? Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.08) : "transparent"

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        AlbumsSelectionCircleWidget {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.selectionMode
            selected: row.selected
        }
        AlbumsCoverWidget {
            anchors.verticalCenter: parent.verticalCenter
            width: 52
            height: 52
            edge: 52
            coverUrls: row.album ? row.album.coverThumbUrls : []
            seed: row.album ? row.album.id : 0
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            width: row.width - 140
            AppText {
                width: parent.width
                rawText: row.album ? AlbumFormat.displayName(row.album, row.inFamily) : ""
                textStyle: Theme.styles.rowTitle
                color: Theme.colors.text
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                spacing: 6
                AppText {
                    rawText: L10n.current.albumsItemsCount(row.album ? row.album.itemCount : 0)
                    textStyle: Theme.styles.caption
                    color: Theme.colors.textDim
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5; height: 5; rotation: 45
                    color: Theme.colors.gold
                }
                AppText {
                    rawText: row.album ? Validators.bytes(row.album.sizeBytes) : ""
                    textStyle: Theme.styles.caption
                    color: Theme.colors.textDim
                }
            }
        }
    }
    AppDivider { anchors.bottom: parent.bottom; width: parent.width }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
        onPressAndHold: if (row.hasLongPress) row.longPressed()
    }
}
