import QtQuick
import QtQuick.Controls
import Quillane

// The music picker: the space's tracks as a grid behind an add tile, one track selected or none, a
// preview of any track with its playback bar, uploads from this computer and deletion of an uploaded
// track. Argument: {familyId, selectedTrackId}. The top bar's back button leaves: with the selected
// track (an empty result when none is listed as selected), or without a result while the list never
// came and the selection is unchanged, so the caller keeps its music.
AppPage {
    id: page
    objectName: "musicPickerPage"
    readonly property MusicPickerCubit picker: host.cubit

    MusicPickerHost { id: host }
    property bool started: false
    onArgumentChanged: {
        if (started || argument === undefined)
            return
        started = true
        host.open(argument)
    }

    function leave() {
        const result = picker ? picker.leavingValue() : undefined
        if (result === undefined)
            page.back()
        else
            page.closeWith(result)
    }
    function confirmDelete() {
        AppDialogs.showAlert(page, L10n.current.musicPickerDeleteConfirmBody, L10n.current.commonDelete,
                             L10n.current.commonCancel, L10n.current.musicPickerDeleteConfirmTitle,
                             { destructive: true, onConfirm: function() { page.picker.deleteSelected() } })
    }

    // Each new notice is shown once.
    property real shownNonce: 0
    Connections {
        target: page.picker
        function onStateChanged() {
            if (page.picker.signalNonce === page.shownNonce)
                return
            page.shownNonce = page.picker.signalNonce
            if (page.picker.signalName === "uploadFailed")
                FamilyNotices.show(L10n.current.musicPickerUploadFailed)
            else if (page.picker.signalName === "deleteFailed")
                FamilyNotices.show(L10n.current.musicPickerDeleteFailed)
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.background }

    MusicPickerTopBarWidget {
        id: topBar
        anchors.top: parent.top
        width: parent.width
        deleting: page.picker ? page.picker.deleting : false
        canDelete: page.picker ? page.picker.canDelete : false
        onBackTapped: page.leave()
        onDeleteTapped: page.confirmDelete()
    }

    Item {
        id: body
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: playbackBar.visible ? playbackBar.top : parent.bottom

        LoadIndicateWidget {
            objectName: "musicPickerLoading"
            anchors.centerIn: parent
            size: 28
            visible: !!page.picker && page.picker.loading && !page.picker.hasTracks
        }

        Column {
            objectName: "musicPickerError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 12
            visible: !!page.picker && !page.picker.loading && page.picker.hasError && !page.picker.hasTracks
            AppText {
                objectName: "musicPickerErrorText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                rawText: page.picker ? page.picker.error : ""
                wrapMode: Text.Wrap
                color: Theme.colors.textDim
            }
            AbstractButton {
                objectName: "musicPickerRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: retryLabel.implicitWidth + 24
                implicitHeight: 36
                onClicked: page.picker.retry()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: AppText {
                    id: retryLabel
                    rawText: L10n.current.memoryRetry
                    upperCase: true
                    textStyle: Theme.styles.button
                    color: Theme.colors.gold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: null
            }
        }

        Flickable {
            id: scroller
            objectName: "musicPickerGrid"
            anchors.fill: parent
            visible: !!page.picker && !((page.picker.loading || page.picker.hasError) && !page.picker.hasTracks)
            contentHeight: grid.height + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AppScrollBar { }

            Grid {
                id: grid
                readonly property real gap: 8
                readonly property real tileWidth: (width - gap * (columns - 1)) / columns
                readonly property real tileHeight: tileWidth / 0.82
                x: 24
                y: 16
                width: scroller.width - 48
                columns: 5
                spacing: gap

                MusicPickerAddTileWidget {
                    width: grid.tileWidth
                    height: grid.tileHeight
                    uploading: !!page.picker && page.picker.uploading
                    onTapped: page.picker.pickAndUpload(page)
                }
                Repeater {
                    model: page.picker ? page.picker.tracks : null
                    MusicPickerTrackTileWidget {
                        required property real trackId
                        required property string title
                        required property string clockText
                        width: grid.tileWidth
                        height: grid.tileHeight
                        trackTitle: title
                        trackClock: clockText
                        selected: !!page.picker && page.picker.selectedId === trackId
                        playing: !!page.picker && page.picker.isPlaying && page.picker.playingId === trackId
                        onSelectTapped: page.picker.select(trackId)
                        onPlayTapped: page.picker.togglePlay(trackId)
                    }
                }
            }
        }
    }

    MusicPickerPlaybackBarWidget {
        id: playbackBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !!page.picker && page.picker.hasPlayingTrack
        picker: page.picker
    }
}
