import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// What one partner may see: the user's albums and photos with a check each, applied in one save.
// Closes with true after a successful save; Back discards the changes without asking. The argument:
// the partner's row of the partners screen.
AppPage {
    id: page
    objectName: "partnerShareEditorPage"
    readonly property var partner: argument || ({})
    readonly property PartnerShareEditorCubit cubit: holder.cubit
    property int segment: 0
    property int shownToast: 0
    property bool shownSaved: false

    PartnerShareEditorHolder {
        id: holder
        onCubitChanged: if (cubit) cubit.load()
    }
    function startOnce() {
        if (partner.id !== undefined && !holder.cubit)
            holder.partnerId = partner.id
    }
    Component.onCompleted: startOnce()
    // The navigator may hand the argument in just after the page was built.
    onPartnerChanged: startOnce()

    Connections {
        target: page.cubit
        function onStateChanged() {
            if (page.cubit.saved && !page.shownSaved) {
                page.shownSaved = true
                page.closeWith(true)
                return
            }
            if (page.cubit.toastCounter !== page.shownToast) {
                page.shownToast = page.cubit.toastCounter
                page.cubit.showNotice(page.cubit.toastMessage)
            }
        }
    }

    function choose(segment) {
        page.segment = segment
        if (segment === 1)
            page.cubit.ensurePhotosLoaded()
    }
    function tapAlbum(albumId, album) {
        if (!page.cubit.asksBeforeToggling(albumId)) {
            page.cubit.toggleAlbum(albumId)
            return
        }
        AppDialogs.showAlert(page, L10n.current.partnerShareRemoveAlbumBody(AlbumFormat.displayName(album, false), page.partner.name || ""),
                             L10n.current.partnerShareRemoveAlbumConfirm, L10n.current.commonCancel,
                             L10n.current.partnerShareRemoveAlbumTitle,
                             { destructive: true, onConfirm: function() { page.cubit.toggleAlbum(albumId) } })
    }

    Item {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 8
        height: 56
        BorderedBackButton {
            objectName: "partnerShareBack"
            anchors.left: parent.left
            anchors.leftMargin: 22
            anchors.verticalCenter: parent.verticalCenter
            hasAction: true
            onActivated: page.back()
        }
        AppText {
            objectName: "partnerShareTitle"
            anchors.centerIn: parent
            width: parent.width - 2 * 80
            horizontalAlignment: Text.AlignHCenter
            rawText: page.partner.name || ""
            textStyle: Theme.styles.h2
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            anchors.right: parent.right
            anchors.rightMargin: 22
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            radius: 17
            color: Theme.colors.goldFade
            border.width: 1
            border.color: Theme.colors.gold
            AppText {
                objectName: "partnerShareAvatarLetter"
                anchors.centerIn: parent
                rawText: page.partner.nameInitial || "?"
                textStyle: Theme.styles.h3
                color: Theme.colors.gold
            }
        }
    }

    Item {
        id: body
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        readonly property string status: page.cubit ? page.cubit.status : "loading"

        LoadIndicateWidget {
            objectName: "partnerShareLoader"
            anchors.centerIn: parent
            size: 50
            visible: body.status === "loading"
        }
        AppText {
            objectName: "partnerShareLoadError"
            anchors.centerIn: parent
            visible: body.status === "error"
            rawText: L10n.current.partnerShareLoadError
            textStyle: Theme.styles.body
            color: Theme.colors.textDim
        }
        ColumnLayout {
            anchors.fill: parent
            visible: body.status === "ready"
            spacing: 0

            PartnerShareSegmentBarWidget {
                Layout.fillWidth: true
                Layout.leftMargin: 22
                Layout.rightMargin: 22
                Layout.topMargin: 4
                current: page.segment
                albumCount: page.cubit ? page.cubit.selectedAlbumCount : 0
                photoCount: page.cubit ? page.cubit.selectedPhotoCount : 0
                onChosen: segment => page.choose(segment)
            }
            PartnerShareEmptyHintWidget {
                objectName: "partnerShareEmptyHint"
                Layout.fillWidth: true
                Layout.leftMargin: 22
                Layout.rightMargin: 22
                Layout.topMargin: 12
                visible: page.cubit !== null && page.cubit.emptySelection
                partnerName: page.partner.name || ""
            }
            // Both contents stay alive: switching keeps their scroll positions.
            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: 12
                currentIndex: page.segment

                Item {
                    AppText {
                        objectName: "partnerShareNoAlbums"
                        anchors.centerIn: parent
                        visible: albumsList.count === 0
                        rawText: L10n.current.partnerShareNoAlbums
                        textStyle: Theme.styles.body
                        color: Theme.colors.textDim
                    }
                    ListView {
                        id: albumsList
                        objectName: "partnerShareAlbums"
                        anchors.fill: parent
                        anchors.leftMargin: 22
                        anchors.rightMargin: 22
                        visible: count > 0
                        clip: true
                        spacing: 6
                        boundsBehavior: Flickable.StopAtBounds
                        model: page.cubit ? page.cubit.albums : null
                        ScrollBar.vertical: AppScrollBar { }
                        header: AppText {
                            width: albumsList.width
                            bottomPadding: 10
                            rawText: L10n.current.partnerShareMyAlbums
                            upperCase: true
                            textStyle: Theme.styles.eyebrow
                            color: Theme.colors.textDim
                        }
                        delegate: PartnerShareAlbumRowWidget {
                            objectName: "partnerShareAlbumRow"
                            width: albumsList.width
                            onTapped: page.tapAlbum(albumId, album)
                        }
                    }
                }

                Item {
                    readonly property bool hasPhotos: page.cubit !== null && page.cubit.hasPhotos
                    LoadIndicateWidget {
                        objectName: "partnerSharePhotosLoader"
                        anchors.centerIn: parent
                        size: 50
                        visible: !parent.hasPhotos && page.cubit !== null && page.cubit.photosLoading
                    }
                    AppText {
                        objectName: "partnerShareNoPhotos"
                        anchors.centerIn: parent
                        visible: !parent.hasPhotos && page.cubit !== null && !page.cubit.photosLoading
                        rawText: L10n.current.partnerShareNoPhotos
                        textStyle: Theme.styles.body
                        color: Theme.colors.textDim
                    }
                    PartnerMediaListWidget {
                        objectName: "partnerSharePhotos"
                        anchors.fill: parent
                        visible: parent.hasPhotos
                        source: page.cubit
                        columns: 3
                        yearAndMonthHeaders: false
                        selectionMode: true
                        nextPageLoading: page.cubit !== null && page.cubit.photosNextLoading
                        canLoadMore: page.cubit !== null && !page.cubit.photosReachedMax && !page.cubit.photosNextLoading
                        onLoadMore: page.cubit.loadMorePhotos()
                        onTileTapped: (row, slot, file) => page.cubit.togglePhoto(file.id)
                    }
                }
            }
            PartnerShareSaveBarWidget {
                Layout.fillWidth: true
                albumCount: page.cubit ? page.cubit.selectedAlbumCount : 0
                photoCount: page.cubit ? page.cubit.selectedPhotoCount : 0
                hasChanges: page.cubit !== null && page.cubit.hasChanges
                saving: page.cubit !== null && page.cubit.saving
                onSaveRequested: page.cubit.save(L10n.current.partnerShareSaveError)
            }
        }
    }
}
