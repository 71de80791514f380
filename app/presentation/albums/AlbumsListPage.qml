import QtQuick
import Quillane

// The albums face of the gallery in a narrow window: header, Timeline | Albums, the albums as a grid
// or a list, and the floating selection bar. It makes its own AlbumsListBloc for the current space
// and follows workspace changes.
Item {
    id: page
    objectName: "albumsListPage"
    property HomeMenuBloc menu: null
    property AlbumsListBloc bloc: AlbumsListBloc { }
    // False when the bloc is handed in already started (the gallery section's).
    property bool startsItself: true
    readonly property bool inFamily: WorkspaceCubit.state.familyIdValue > 0
    readonly property bool canCreate: WorkspaceCubit.permissions.canCreateFamilyAlbum
    readonly property alias selectionActions: selection

    Component.onCompleted: {
        if (!startsItself)
            return
        const familyId = WorkspaceCubit.state.familyIdValue
        if (familyId > 0)
            bloc.changeWorkspaceTo(familyId)
        else
            bloc.load()
    }
    Connections {
        target: WorkspaceCubit
        enabled: page.startsItself
        function onScopeGenerationChanged() { page.bloc.changeWorkspaceTo(WorkspaceCubit.state.familyIdValue) }
    }
    Connections {
        target: page.bloc
        enabled: page.startsItself
        function onLoadFailed(message) { page.bloc.showNotice(message) }
    }
    Binding { target: page.bloc.albums; property: "leadingCreateItem"; value: page.canCreate }

    AlbumsSelectionActions { id: selection; bloc: page.bloc; context: page }
    AlbumsOpener { id: opener; bloc: page.bloc; context: page; inFamily: page.inFamily }

    AlbumsHeaderWidget {
        id: header
        width: parent.width
        albumCount: page.bloc.albumCount
        itemCount: page.bloc.totalItems
        listLayout: page.bloc.isListLayout
        onLayoutChosen: list => page.bloc.setListLayout(list)
    }
    AlbumsViewSwitcherWidget {
        id: switcher
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.leftMargin: 16
        mode: 1
        onModeChosen: mode => { if (page.menu) page.menu.changeGalleryViewModeNumber(mode) }
    }
    Item {
        id: body
        anchors.top: switcher.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.rightMargin: 12

        LoadIndicateWidget {
            anchors.centerIn: parent
            size: 50
            visible: page.bloc.albumCount === 0 && (page.bloc.status === "initial" || page.bloc.status === "loading")
        }
        AlbumsEmptyStateWidget { anchors.centerIn: parent; visible: page.bloc.isEmpty && !page.canCreate }
        AlbumsGridWidget {
            anchors.fill: parent
            visible: !page.bloc.isListLayout && !(page.bloc.isEmpty && !page.canCreate)
                     && !(page.bloc.albumCount === 0 && (page.bloc.status === "initial" || page.bloc.status === "loading"))
            bloc: page.bloc
            inFamily: page.inFamily
            canLongPress: selection.canSelect
            bottomMargin: page.bloc.isSelectionMode ? 140 : 16
            onAlbumTapped: album => page.bloc.isSelectionMode ? selection.toggleSelection(album) : opener.open(album)
            onAlbumLongPressed: album => selection.enterSelection(album)
            onCreateTapped: opener.create()
            onRefreshRequested: page.bloc.refresh()
        }
        AlbumsListWidget {
            anchors.fill: parent
            visible: page.bloc.isListLayout && !(page.bloc.isEmpty && !page.canCreate)
            bloc: page.bloc
            inFamily: page.inFamily
            canLongPress: selection.canSelect
            bottomMargin: page.bloc.isSelectionMode ? 140 : 16
            onAlbumTapped: album => page.bloc.isSelectionMode ? selection.toggleSelection(album) : opener.open(album)
            onAlbumLongPressed: album => selection.enterSelection(album)
            onCreateTapped: opener.create()
            onRefreshRequested: page.bloc.refresh()
        }
    }
    AlbumsSelectionBarWidget {
        visible: page.bloc.isSelectionMode
        anchors.bottom: parent.bottom
        width: parent.width
        count: page.bloc.selectedCount
        inProgress: page.bloc.isBulkActionInProgress
        mayTransfer: selection.canTransfer
        mayDelete: selection.canDelete
        isMobile: ViewShortcuts.isMobile(Qt.size(page.width, page.height))
        bottomInset: 32
        onCloseTapped: selection.exitSelection()
        onMoveTapped: selection.startTransfer(false)
        onCopyTapped: selection.startTransfer(true)
        onDeleteTapped: selection.confirmDelete()
    }
}
