import QtQuick
import Quillane

// The gallery section laid out narrow: app bar, Timeline | Albums, the media type chips and the
// paged list of the current space, with the selection bar. It keeps its one gallery across space
// changes and tells it the new space.
Item {
    id: page
    objectName: "globalGalleryPage"
    property GlobalGalleryBloc bloc: GlobalGalleryBloc { }
    property HomeMenuBloc menu: null
    property bool startsItself: true

    Component.onCompleted: if (startsItself) bloc.startList(WorkspaceCubit.state.familyIdValue)
    Component.onDestruction: bloc.close()
    Connections {
        target: page.bloc
        function onFailureShown(message) { page.bloc.showNotice(message) }
    }
    Connections {
        target: WorkspaceCubit
        function onScopeGenerationChanged() { page.bloc.changeWorkspace(WorkspaceCubit.state.familyIdValue) }
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    Column {
        id: top
        width: parent.width
        GlobalGalleryAppBarWidget { width: parent.width; bloc: page.bloc }
        Item {
            width: parent.width
            height: 48
            AlbumsViewSwitcherWidget {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                mode: 0
                onModeChosen: mode => { if (page.menu) page.menu.changeGalleryViewModeNumber(mode) }
            }
        }
        GlobalGalleryFilterBarWidget { width: parent.width; bloc: page.bloc }
        AppDivider { width: parent.width }
    }
    GlobalGalleryListView {
        anchors.top: top.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: selectionBar.top
        bloc: page.bloc
        // No memories strip yet: the memories feed lands with its own screen.
        onOpenStack: file => {
            const reloadType = page.bloc.mediaType
            Navigation.open("/gallery-stack", { scope: { stackId: file.stackId }, familyId: page.bloc.familyId,
                                                title: L10n.current.galleryStackTitle },
                            function(changed) { if (changed === true && page.bloc.isLoaded) page.bloc.reload(reloadType) })
        }
    }
    GlobalGallerySelectionBarWidget {
        id: selectionBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        bottomInset: 32
        bloc: page.bloc
    }
}
