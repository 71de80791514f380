import QtQuick
import Quillane

// The desktop gallery's albums face: the albums grid of the section's AlbumsListBloc, its selection
// bar, and the blocking loader while a bulk action runs.
Item {
    id: body
    objectName: "desktopAlbumsBody"
    property AlbumsListBloc bloc
    readonly property bool inFamily: WorkspaceCubit.state.familyIdValue > 0
    readonly property bool canCreate: WorkspaceCubit.permissions.canCreateFamilyAlbum
    readonly property alias selectionActions: selection
    readonly property alias opener: opener

    Binding { target: body.bloc.albums; property: "leadingCreateItem"; value: body.canCreate }
    Connections {
        target: body.bloc
        function onLoadFailed(message) { body.bloc.showNotice(message) }
    }
    AlbumsSelectionActions { id: selection; bloc: body.bloc; context: body }
    AlbumsOpener { id: opener; bloc: body.bloc; context: body; inFamily: body.inFamily }

    readonly property bool loading: bloc.isReloading || (bloc.albumCount === 0 && (bloc.status === "initial" || bloc.status === "loading"))
    LoadIndicateWidget { anchors.centerIn: parent; size: 50; visible: body.loading }
    AlbumsEmptyStateWidget { anchors.centerIn: parent; visible: !body.loading && body.bloc.isEmpty && !body.canCreate }
    AlbumsGridWidget {
        id: grid
        anchors.fill: parent
        anchors.margins: 24
        anchors.bottomMargin: 0
        visible: !body.loading && !(body.bloc.isEmpty && !body.canCreate)
        bloc: body.bloc
        inFamily: body.inFamily
        canLongPress: selection.canSelect
        bottomMargin: body.bloc.isSelectionMode ? 100 : 24
        onAlbumTapped: album => body.bloc.isSelectionMode ? selection.toggleSelection(album) : opener.open(album)
        onAlbumLongPressed: album => selection.enterSelection(album)
        onCreateTapped: opener.create()
        onRefreshRequested: body.bloc.refresh()
    }
    AlbumsSelectionBarWidget {
        visible: body.bloc.isSelectionMode
        anchors.bottom: parent.bottom
        width: parent.width
        count: body.bloc.selectedCount
        inProgress: body.bloc.isBulkActionInProgress
        mayTransfer: selection.canTransfer
        mayDelete: selection.canDelete
        bottomInset: 0
        onCloseTapped: selection.exitSelection()
        onMoveTapped: selection.startTransfer(false)
        onCopyTapped: selection.startTransfer(true)
        onDeleteTapped: selection.confirmDelete()
    }
}
