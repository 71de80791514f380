import QtQuick
import QtQuick.Controls
import Quillane

// The gallery section of the desktop home: header, media type bar with the actions, and the
// timeline of the current space with its memories strip. It makes its own state holders (the gallery,
// the albums and the memories from the service locator, the desktop scope here) and follows the
// workspace scope.
Item {
    id: root
    objectName: "homeDesktopGalleryView"

    // A new state holder per section; tests may hand in their own before completion.
    property GlobalGalleryBloc bloc: GlobalGalleryBloc { }
    readonly property DesktopGalleryScopeCubit scope: scopeCubit
    property bool startsItself: true
    // Set by the home shell when the view is its gallery section.
    property int section: -1
    property bool embedded: false
    signal openViewer(var file)
    // The home's menu state: its gallery view mode chooses the timeline or the albums face.
    property HomeMenuBloc menu: null
    readonly property bool albumsMode: menu !== null && menu.initialized && menu.galleryViewMode === 1
    property AlbumsListBloc albumsBloc: AlbumsListBloc { }
    readonly property alias memories: memoriesProvider.holder
    StateHolderProvider { id: memoriesProvider; type: "MemoriesCubit" }

    DesktopGalleryScopeCubit { id: scopeCubit }

    Component.onCompleted: {
        if (!startsItself)
            return
        bloc.startDesktop(WorkspaceCubit.state.familyIdValue)
        if (WorkspaceCubit.state.familyIdValue > 0)
            albumsBloc.changeWorkspaceTo(WorkspaceCubit.state.familyIdValue)
        else
            albumsBloc.load()
        memories.load(WorkspaceCubit.state.familyIdValue)
    }
    Component.onDestruction: {
        bloc.close()
        memories.close()
    }

    Connections {
        target: root.bloc
        function onFailureShown(message) { root.bloc.showNotice(message) }
    }
    Connections {
        target: WorkspaceCubit
        function onScopeGenerationChanged() {
            scopeCubit.closeSearch()
            scopeCubit.closeStack()
            root.bloc.changeWorkspace(WorkspaceCubit.state.familyIdValue)
            root.albumsBloc.changeWorkspaceTo(WorkspaceCubit.state.familyIdValue)
            root.memories.load(WorkspaceCubit.state.familyIdValue)
        }
    }

    // The gallery layer; it stays while a stack or the search covers it.
    Item {
        id: galleryLayer
        anchors.fill: parent
        visible: scopeCubit.layer === 0

        // Header.
        Item {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            height: 84
            Column {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                AppText {
                    rawText: L10n.current.gallery
                    textStyle: Theme.styles.h1
                    color: Theme.colors.text
                }
                AppText {
                    objectName: "galleryTotals"
                    visible: root.bloc.isLoaded
                    rawText: root.bloc.totalFiles + " " + L10n.current.files + " · "
                             + root.bloc.totalPhotos + " " + L10n.current.photos.toUpperCase() + " · "
                             + root.bloc.totalVideos + " " + L10n.current.videos.toUpperCase() + " · "
                             + L10n.current.inYears(root.bloc.totalYears)
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.gold
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                AlbumsViewSwitcherWidget {
                    CoachMark.key: CoachMarkKeys.desktopCoachViewSwitchKey
                    mode: root.albumsMode ? 1 : 0
                    onModeChosen: mode => { if (root.menu) root.menu.changeGalleryViewModeNumber(mode) }
                }
                // The search pill: not an input, it opens the search layer.
                Rectangle {
                    objectName: "desktopSearchPill"
                    CoachMark.key: CoachMarkKeys.desktopCoachSearchKey
                    width: 240
                    height: 34
                    radius: Theme.clampRadius(Theme.radius.pill, width, height)
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.colors.line
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        AppIcon { name: "search"; size: 16; color: Theme.colors.textFaint; anchors.verticalCenter: parent.verticalCenter }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            rawText: L10n.current.search
                            textStyle: Theme.styles.bodySm
                            color: Theme.colors.textFaint
                        }
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: scopeCubit.openSearch() }
                }
                CoachMarkHelpButtonWidget {
                    objectName: "galleryHelpButton"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 34
                    targets: function() {
                        return [
                            { key: CoachMarkKeys.desktopCoachNavKey, title: L10n.current.coachDesktopNavTitle, body: L10n.current.coachDesktopNavDesc },
                            { key: CoachMarkKeys.desktopCoachSpacesKey, title: L10n.current.coachDesktopSpacesTitle, body: L10n.current.coachDesktopSpacesDesc },
                            { key: CoachMarkKeys.desktopCoachViewSwitchKey, title: L10n.current.coachDesktopViewTitle, body: L10n.current.coachDesktopViewDesc },
                            { key: CoachMarkKeys.desktopCoachSearchKey, title: L10n.current.coachGallerySearchTitle, body: L10n.current.coachGallerySearchDesc }
                        ]
                    }
                }
            }
        }

        // Media type bar and actions.
        Item {
            id: barRow
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: 56
            GlobalGalleryFilterBarWidget {
                anchors.left: parent.left
                anchors.right: actions.left
                height: parent.height
                bloc: root.bloc
            }
            HomeDesktopAlbumsActionsWidget {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: root.albumsMode
                bloc: root.albumsBloc
            }
            HomeDesktopGalleryActionsWidget {
                id: actions
                visible: !root.albumsMode
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                bloc: root.bloc
            }
        }
        AppDivider {
            id: divider
            anchors.top: barRow.bottom
            anchors.left: parent.left
            anchors.right: parent.right
        }
        GlobalGalleryDesktopTimelineWidget {
            id: timeline
            objectName: "desktopTimeline"
            anchors.top: divider.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: selectionBar.top
            visible: !root.albumsMode
            bloc: root.bloc
            scope: scopeCubit
            memoriesStrip: Component {
                MemoriesStrip {
                    width: ListView.view ? ListView.view.width : 0
                    cubit: root.memories
                }
            }
            onOpenViewer: file => root.openViewer(file)
        }
        GlobalGallerySelectionBarWidget {
            id: selectionBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            bloc: root.albumsMode ? null : root.bloc
        }
        HomeDesktopGalleryAlbumsBodyWidget {
            objectName: "desktopAlbums"
            anchors.top: divider.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: root.albumsMode
            bloc: root.albumsBloc
        }
    }

    // Laid out narrow, the albums face is the albums page.
    Loader {
        objectName: "narrowAlbums"
        anchors.fill: parent
        z: 10
        active: root.albumsMode && root.width > 0 && root.width < 720
        sourceComponent: Rectangle {
            color: Theme.colors.background
            AlbumsListPage { anchors.fill: parent; menu: root.menu; bloc: root.albumsBloc; startsItself: false }
        }
    }

    // The members of one stack: made anew for every stack, gone when it closes. The gallery layer
    // below keeps its place, months and selection.
    property int mediaTypeAtStack: 0
    Connections {
        target: scopeCubit
        function onStateChanged() {
            if (scopeCubit.layer === 1)
                root.mediaTypeAtStack = root.bloc.isLoaded ? root.bloc.mediaType : 0
        }
    }
    Loader {
        id: stackLayer
        anchors.fill: parent
        active: scopeCubit.layer === 1
        visible: active
        sourceComponent: Rectangle {
            color: Theme.colors.background
            HomeDesktopGalleryStackView {
                anchors.fill: parent
                stackId: scopeCubit.stackId
                title: scopeCubit.stackTitle
                familyId: root.bloc.familyId
                onBack: scopeCubit.closeStack()
                onDissolved: {
                    if (root.bloc.isLoaded)
                        root.bloc.reload(root.mediaTypeAtStack)
                    scopeCubit.closeStack()
                }
            }
        }
    }

    // The search of the gallery's space: made anew each time it opens (every opening starts empty),
    // gone when it closes.
    Loader {
        id: searchLayer
        objectName: "desktopSearchLayer"
        anchors.fill: parent
        active: scopeCubit.layer === 2
        visible: active
        sourceComponent: HomeDesktopGallerySearchView {
            familyId: root.bloc.familyId
            backAction: function() { scopeCubit.closeSearch() }
        }
    }
}
