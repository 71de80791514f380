import QtQuick
import QtQuick.Controls
import Quillane

// One album of the space: its cover, its name (the default album under the space's label) and how
// many files it holds; a tap opens it.
AbstractButton {
    id: row
    objectName: "memoryEditorAlbumTile"
    required property int index
    required property var album
    required property string coverUrl
    required property real itemCount
    property bool inFamily: false
    signal tapped()
    implicitHeight: 68
    hoverEnabled: true
    onClicked: row.tapped()
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle { color: row.hovered ? Theme.colors.surface : "transparent" }
    contentItem: Item {
        RoundedClip {
            id: cover
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            width: 52
            height: 52
            radius: Theme.radius.media
            Rectangle { anchors.fill: parent; color: Theme.colors.surface }
            CacheWidget {
                anchors.fill: parent
                visible: row.coverUrl.length > 0
                url: row.coverUrl
                fit: Image.PreserveAspectCrop
                maxRetries: 2
                retryInterval: 3000
                errorWidget: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        name: "photo_library"
                        size: 22
                        color: Theme.colors.textFaint
                    }
                }
            }
        }
        Column {
            anchors.left: cover.right
            anchors.leftMargin: 14
            anchors.right: chevron.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            AppText {
                objectName: "memoryEditorAlbumTileName"
                width: parent.width
                rawText: AlbumFormat.displayName(row.album, row.inFamily)
                textStyle: Theme.styles.rowTitle
                maximumLineCount: 1
            }
            AppText {
                objectName: "memoryEditorAlbumTileCount"
                width: parent.width
                rawText: L10n.current.memoryEditorAlbumCount(row.itemCount)
                textStyle: Theme.styles.caption
                color: Theme.colors.textDim
                maximumLineCount: 1
            }
        }
        AppIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 20
            color: Theme.colors.textFaint
        }
    }
}
