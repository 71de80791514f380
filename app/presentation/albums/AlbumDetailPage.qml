import QtQuick
import Quillane

// One album: its bar, date range, media grid and selection bar. Argument: { albumId, album }.
AppPage {
    id: page
    objectName: "albumDetailPage"
    property AlbumDetailBloc bloc: AlbumDetailBloc { permissions: page.permissions }
    readonly property var permissions: WorkspaceCubit.permissions
    readonly property bool isMobile: ViewShortcuts.isMobile(Qt.size(width, height))

    // The navigator hands the argument in after creating the page.
    property bool started: false
    onArgumentChanged: {
        if (started || !argument)
            return
        started = true
        bloc.albumId = argument.albumId
        bloc.start(argument.album)
    }
    Connections {
        target: page.bloc
        function onNoticeRequested(message) { page.bloc.showNotice(message) }
        function onStateChanged() { if (page.bloc.isDeleted) page.closeWith(true) }
    }

    function onAlbumAction(action) {
        if (action === "edit") {
            CreateAlbumSheet.show(page, { initial: bloc.album }, function(album) { if (album) page.bloc.updateAlbum(album) })
        } else if (action === "removePhotos") {
            bloc.setSelectionMode(true)
        } else if (action === "delete") {
            AppDialogs.showAlert(page, L10n.current.albumDeleteConfirmBody, L10n.current.albumDeleteConfirmAction,
                                 L10n.current.commonCancel, L10n.current.albumDeleteConfirmTitle,
                                 { destructive: true, onConfirm: function() { page.bloc.deleteAlbum() } })
        } else if (action === "share") {
            CreateShareSheetWidget.show(page, ShareTarget.album(bloc.album), null)
        } else if (action === "setLocation") {
            // The album page shows no place: the saved location needs nothing more here.
            LocationEditorPage.showForAlbum(page, bloc.albumId, bloc.album.name, function() {})
        }
    }

    function onSelectionAction(action) {
        const n = bloc.selectedCount
        if (action === "hide") {
            bloc.hideSelected(L10n.current.selectionHideSuccess, L10n.current.selectionArchiveError)
        } else if (action === "delete") {
            AppDialogs.showAlert(page, L10n.current.albumDetailRemoveConfirmBody(n), L10n.current.commonDelete,
                                 L10n.current.commonCancel, L10n.current.albumDetailRemoveConfirmTitle,
                                 { destructive: true, onConfirm: function() { page.bloc.removeSelected(L10n.current.selectionDeleteError) } })
        } else if (action === "archive" && bloc.hasOperation("archive")) {
            AppDialogs.showAlert(page, L10n.current.selectionArchiveConfirmBody(n), L10n.current.selectionArchiveAction,
                                 L10n.current.commonCancel, L10n.current.selectionArchiveConfirmTitle,
                                 { onConfirm: function() { page.bloc.archiveSelected(L10n.current.selectionArchiveSuccess, L10n.current.selectionArchiveError) } })
        } else if (action === "stack" && bloc.hasOperation("stack")) {
            bloc.stackSelected(L10n.current.selectionStackSuccess, L10n.current.selectionStackError)
        } else if (action === "edit") {
            GlobalGalleryBatchEditSheet.show(page, function(ops) {
                page.bloc.batchEditSelectedWith(ops, L10n.current.batchEditSuccess, L10n.current.batchEditError)
            })
        } else if (action === "move" || action === "copy") {
            // The loaded files among the selected, in the grid's order.
            const files = bloc.selectedFileMaps()
            if (files.length === 0)
                return
            const options = { sourceAlbumId: bloc.albumId, sourceAlbumName: bloc.album.name }
            if (action === "move")
                MoveMediaFlow.start(page, files, options, function(result) { if (result) page.bloc.mediaMovedOutList(result.movedIds) })
            else
                CopyMediaFlow.start(page, files, options, function(result) { if (result && result.landed > 0) page.bloc.setSelectionMode(false) })
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    AlbumDetailAppBarWidget {
        id: appBar
        anchors.top: parent.top
        width: parent.width
        album: page.bloc.album
        allowedActions: page.bloc.allowedActions
        onBackTapped: page.back()
        onActionTapped: action => page.onAlbumAction(action)
    }
    AlbumDetailDateRangeDividerWidget {
        id: range
        anchors.top: appBar.bottom
        width: parent.width
        hasRange: page.bloc.hasDateRange
        dateFrom: page.bloc.dateFrom
        dateTo: page.bloc.dateTo
        itemCount: page.bloc.album.itemCount
    }
    Item {
        anchors.top: range.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 13

        LoadIndicateWidget { objectName: "albumDetailLoading"; anchors.centerIn: parent; size: 50; visible: page.bloc.isLoading }
        AlbumDetailUnavailableWidget { anchors.centerIn: parent; visible: !page.bloc.isLoading && page.bloc.isUnavailable }
        AlbumDetailGridWidget {
            id: grid
            anchors.fill: parent
            visible: !page.bloc.isLoading && !page.bloc.isUnavailable
            files: page.bloc.media
            selectionMode: page.bloc.selectionMode
            hasFavorite: page.permissions.canFavorite
            onLoadMore: page.bloc.loadMore()
            onFavoriteToggled: id => page.bloc.toggleFavorite(id)
            onCellTapped: (index, id) => {
                if (page.bloc.selectionMode)
                    page.bloc.toggleMedia(id)
                else
                    page.bloc.openViewer(index)
            }
            onCellLongPressed: (index, id) => {
                if (!page.bloc.selectionMode)
                    page.bloc.setSelectionMode(true)
                page.bloc.toggleMedia(id)
            }
        }
    }
    AlbumDetailSelectionBarWidget {
        visible: page.bloc.selectionMode
        anchors.bottom: parent.bottom
        width: parent.width
        count: page.bloc.selectedCount
        mutating: page.bloc.isMutating
        isMobile: page.isMobile
        canEdit: page.permissions.canEdit
        canMove: page.bloc.canMove
        canStack: page.permissions.canStack
        canStackSelection: page.bloc.canStackSelection
        hasVideoSelected: page.bloc.hasVideoSelected
        canHide: page.permissions.canHide
        canArchive: page.permissions.canArchive
        canDelete: page.permissions.canDeleteClan
        onCloseTapped: page.bloc.setSelectionMode(false)
        onActionTapped: action => page.onSelectionAction(action)
    }
}
