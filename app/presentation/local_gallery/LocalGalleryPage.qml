import QtQuick
import QtQuick.Layouts
import Quillane

// The device gallery of a narrow window: the albums, then an album's files as a day grid with
// selection and sending through the destination sheet. Its own gallery state holder, closed with it.
Item {
    id: page
    objectName: "localGalleryPage"
    readonly property alias controller: gallery

    LocalGalleryPageController {
        id: gallery
        onQuotaExceeded: (needed, available) => quotaDialog.show(needed, available)
        onOpenViewerRequested: args => LocalViewerRoute.open(args)
    }

    // The phone's back gesture: the app bar's back button runs the same sequence.
    function back() { return gallery.back() }

    function send() {
        UploadToAlbumSheet.show(page, gallery.selectionHasPhoto, gallery.selectionHasVideo,
                                gallery.selectedCount, gallery.selectedBytes, function(result) {
            // Dismissed: the selection stays and nothing is sent.
            if (result === undefined || result === null)
                return
            gallery.send(result.storage, result.hasFamilyId ? result.familyId : 0,
                         result.hasAlbumId ? result.albumId : 0)
        }, { blurSource: content })
    }

    LocalGalleryQuotaDialogWidget {
        id: quotaDialog
        blurSource: content
        onBuyStorage: gallery.buyStorageChosen()
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        spacing: 0

        LocalGalleryAppBarWidget {
            Layout.fillWidth: true
            hasAlbumTitle: gallery.hasAlbumTitle
            albumTitle: gallery.albumTitle
            subtitle: gallery.subtitle
            selectionMode: gallery.selectionMode
            canSend: gallery.canSend
            hasActions: gallery.hasActions
            onBackRequested: page.back()
            onSelectRequested: gallery.select()
            onCancelRequested: gallery.cancel()
            onSendRequested: page.send()
        }
        SyncProgressPanelWidget {
            Layout.fillWidth: true
        }
        Item {
            objectName: "localGalleryPageBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            LocalGalleryAlbumsView {
                anchors.fill: parent
                visible: gallery.body === "albums"
                albums: gallery.albums
                onAlbumTapped: row => gallery.openAlbum(row)
            }
            // While an album opens, nothing else can be touched.
            Rectangle {
                anchors.fill: parent
                visible: gallery.body === "albums" && gallery.openingAlbum
                color: Theme.barrier
                MouseArea { anchors.fill: parent }
                LoadIndicateWidget { anchors.centerIn: parent; size: 50 }
            }
            ColumnLayout {
                anchors.fill: parent
                visible: gallery.body === "album"
                spacing: 0
                LocalGalleryHintWidget {
                    Layout.fillWidth: true
                    visible: !gallery.selectionMode
                }
                LocalGalleryGridView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    handler: gallery
                }
            }
            LocalGalleryPermissionView {
                anchors.fill: parent
                visible: gallery.body === "permission"
                permanent: gallery.permanent
                onGrantRequested: gallery.start()
                onSettingsRequested: gallery.openSettings()
            }
            LocalGalleryUnsupportedView {
                anchors.fill: parent
                visible: gallery.body === "unsupported"
            }
            LoadIndicateWidget {
                anchors.centerIn: parent
                size: 50
                visible: gallery.body === "loading"
            }
        }
        LocalGallerySelectionBarWidget {
            Layout.fillWidth: true
            visible: gallery.body === "album" && gallery.selectionMode
            selectedLine: gallery.selectedLine
            detailLine: gallery.selectionDetailLine
        }
    }
}
