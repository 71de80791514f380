import QtQuick
import QtQuick.Controls
import Quillane

// The album picker: the space's albums, or the open album's media as a grid of five with the picks
// and the add bar. The header leads back to the albums.
Item {
    id: picker
    objectName: "memoryEditorPicker"
    property MemoryEditorCubit editor
    readonly property bool albumOpen: !!editor && editor.hasCurrentAlbum

    // "Albums", or with an album open a row back to them with the album's name.
    Item {
        id: header
        width: parent.width
        height: 48
        AppText {
            objectName: "memoryEditorAlbumsTitle"
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            visible: !picker.albumOpen
            rawText: L10n.current.memoryEditorAlbumsTitle
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.gold
        }
        AbstractButton {
            id: back
            objectName: "memoryEditorBackToAlbums"
            anchors.fill: parent
            visible: picker.albumOpen
            hoverEnabled: true
            onClicked: picker.editor.closeAlbum()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Rectangle { color: back.hovered ? Theme.colors.surface : "transparent" }
            contentItem: Item {
                Row {
                    id: backRow
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_left"
                        size: 20
                        color: Theme.colors.gold
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        rawText: L10n.current.memoryEditorBackToAlbums
                        upperCase: true
                        textStyle: Theme.styles.eyebrow
                        color: Theme.colors.gold
                    }
                }
                AppText {
                    objectName: "memoryEditorAlbumName"
                    anchors.left: backRow.right
                    anchors.leftMargin: 16
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    rawText: picker.albumOpen ? AlbumFormat.displayName(picker.editor.currentAlbum, picker.editor.inFamily) : ""
                    textStyle: Theme.styles.bodySm
                    color: Theme.colors.textFaint
                    maximumLineCount: 1
                }
            }
        }
    }
    Rectangle {
        id: divider
        anchors.top: header.bottom
        width: parent.width
        height: 1
        color: Theme.colors.line
    }
    Item {
        anchors.top: divider.bottom
        anchors.bottom: addBar.visible ? addBar.top : parent.bottom
        width: parent.width

        Item {
            anchors.fill: parent
            visible: !picker.albumOpen
            readonly property bool hasAlbums: !!picker.editor && picker.editor.albumCount > 0
            LoadIndicateWidget {
                objectName: "memoryEditorAlbumsLoading"
                anchors.centerIn: parent
                size: 28
                visible: !parent.hasAlbums && !!picker.editor && picker.editor.albumsLoading
            }
            Message {
                objectName: "memoryEditorAlbumsError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: !parent.hasAlbums && !!picker.editor && !picker.editor.albumsLoading && picker.editor.hasAlbumsError
                text: picker.editor ? picker.editor.albumsError : ""
                actionLabel: L10n.current.memoryRetry
                onAction: picker.editor.retryAlbums()
            }
            Message {
                objectName: "memoryEditorAlbumsEmpty"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: !parent.hasAlbums && !!picker.editor && !picker.editor.albumsLoading && !picker.editor.hasAlbumsError
                text: L10n.current.memoryEditorAlbumsEmpty
            }
            ListView {
                id: albums
                objectName: "memoryEditorAlbumList"
                anchors.fill: parent
                anchors.topMargin: 8
                visible: parent.hasAlbums
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: picker.editor ? picker.editor.albums : null
                ScrollBar.vertical: AppScrollBar { }
                delegate: MemoryEditorAlbumTileWidget {
                    width: albums.width
                    inFamily: !!picker.editor && picker.editor.inFamily
                    onTapped: picker.editor.openAlbumAt(index)
                }
            }
        }
        Item {
            anchors.fill: parent
            visible: picker.albumOpen
            readonly property bool hasMedia: !!picker.editor && picker.editor.mediaCount > 0
            LoadIndicateWidget {
                objectName: "memoryEditorMediaLoading"
                anchors.centerIn: parent
                size: 28
                visible: !parent.hasMedia && !!picker.editor && picker.editor.mediaLoading
            }
            Message {
                objectName: "memoryEditorMediaError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: !parent.hasMedia && !!picker.editor && !picker.editor.mediaLoading && picker.editor.hasMediaError
                text: picker.editor ? picker.editor.mediaError : ""
                actionLabel: L10n.current.memoryRetry
                onAction: picker.editor.reopenAlbum()
            }
            Message {
                objectName: "memoryEditorMediaEmpty"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: !parent.hasMedia && !!picker.editor && !picker.editor.mediaLoading && !picker.editor.hasMediaError
                text: L10n.current.memoryEditorMediaEmpty
            }
            GridView {
                id: grid
                objectName: "memoryEditorMediaGrid"
                readonly property real gap: 3
                // The end of the loaded media is in view: a new arrival there asks for the next page.
                readonly property bool endInView: count > 0 && contentY + height >= contentHeight - cellHeight
                x: 12
                y: 12
                width: parent.width - 24 + gap
                height: parent.height - 12
                visible: parent.hasMedia
                clip: true
                cellWidth: width / 5
                cellHeight: cellWidth
                boundsBehavior: Flickable.StopAtBounds
                model: picker.editor ? picker.editor.media : null
                ScrollBar.vertical: AppScrollBar { }
                onEndInViewChanged: {
                    if (!picker.editor)
                        return
                    if (endInView)
                        picker.editor.loadMoreMedia()
                    else
                        picker.editor.mediaEndLeftView()
                }
                delegate: MemoryEditorMediaTileWidget {
                    id: cell
                    required property int index
                    width: grid.cellWidth
                    height: grid.cellHeight
                    gap: grid.gap
                    onTapped: picker.editor.togglePick(mediaId)
                    // The last tile built while more pages exist asks for the next one after this frame.
                    Component.onCompleted: {
                        if (cell.index === grid.count - 1 && picker.editor && picker.editor.mediaHasMore)
                            Qt.callLater(picker.editor.loadMoreMedia)
                    }
                }
            }
        }
    }
    Rectangle {
        id: addBar
        anchors.bottom: parent.bottom
        width: parent.width
        visible: picker.albumOpen && picker.editor.pickCount > 0
        height: 46 + 24
        color: Theme.colors.background
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.colors.line
        }
        GoldCtaButton {
            objectName: "memoryEditorAddSelected"
            x: 12
            y: 12
            width: parent.width - 24
            buttonHeight: 46
            label: picker.editor ? L10n.current.memoryEditorAddSelected(picker.editor.pickCount) : ""
            onActivated: picker.editor.addSelected()
        }
    }

    // A centred message in faint text, with an upper-case gold text button when it has an action.
    component Message: Column {
        id: message
        property string text
        property string actionLabel
        signal action()
        spacing: 12
        AppText {
            objectName: "memoryEditorMessageText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: message.text
            wrapMode: Text.Wrap
            color: Theme.colors.textFaint
        }
        AbstractButton {
            id: retry
            objectName: "memoryEditorRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: message.actionLabel.length > 0
            implicitWidth: retryLabel.implicitWidth + 24
            implicitHeight: 36
            onClicked: message.action()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: null
            contentItem: AppText {
                id: retryLabel
                rawText: message.actionLabel
                upperCase: true
                textStyle: Theme.styles.button
                color: Theme.colors.gold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
