import QtQuick
import Quillane

// The gallery section laid out narrow: app bar, Timeline | Albums, the media type chips and the
// paged list of the current space headed by its memories strip, with the selection bar. It keeps its
// one gallery and memories feed across space changes and tells them the new space.
Item {
    id: page
    objectName: "globalGalleryPage"
    property GlobalGalleryBloc bloc: GlobalGalleryBloc { }
    readonly property alias memories: memoriesProvider.holder
    StateHolderProvider { id: memoriesProvider; type: "MemoriesCubit" }
    property HomeMenuBloc menu: null
    property bool startsItself: true

    Component.onCompleted: {
        if (!startsItself)
            return
        bloc.startList(WorkspaceCubit.state.familyIdValue)
        memories.load(WorkspaceCubit.state.familyIdValue)
    }
    Component.onDestruction: {
        bloc.close()
        memories.close()
    }
    Connections {
        target: page.bloc
        function onFailureShown(message) { page.bloc.showNotice(message) }
    }
    Connections {
        target: WorkspaceCubit
        function onScopeGenerationChanged() {
            page.bloc.changeWorkspace(WorkspaceCubit.state.familyIdValue)
            page.memories.load(WorkspaceCubit.state.familyIdValue)
        }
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
        header: Component {
            MemoriesStrip {
                width: ListView.view ? ListView.view.width : 0
                cubit: page.memories
            }
        }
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
